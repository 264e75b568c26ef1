# The layers of the program and the arrows between them: a library of a
# folder may link the libraries of its own folder's layer and of the
# folders its arrow names, and nothing else; the last arrow that names a
# folder or a folder above it counts. platform/text, the bottom, is open to
# every layer. The shared runtime that the drawing control loads uses
# nothing of the rest of the platform, or the control would carry a copy
# of it. Together with the include roots, which let a target see only the
# headers of what it links, a dependency against these arrows fails the
# build.
set(METADRAW_LAYER_ARROWS
  "app: drawctl automation platform"
  "drawctl: automation platform/container platform/ole platform/system"
  "automation: platform/ole platform/container platform/window"
  "canvas: platform/ole platform/system"
  "canvas/automation: canvas/view canvas/files canvas/document platform/ole"
  "canvas/view: canvas/document canvas/painting platform/system"
  "canvas/files: canvas/painting canvas/model"
  "canvas/painting: canvas/model"
  "canvas/document: canvas/model"
  "canvas/model: platform/ole"
  "platform: platform"
  "platform/text:"
  "platform/ole:"
  "platform/ini:"
  "platform/system: platform/ini")

# Notes a library of ours with the folder it is built from.
function(metadraw_layer_member target folder)
  set_property(GLOBAL APPEND PROPERTY METADRAW_LAYERED_LIBRARIES ${target})
  set_target_properties(${target} PROPERTIES METADRAW_FOLDER ${folder})
endfunction()

# The folders a library of folder may use; empty for folders outside the
# layers (the tests, benchmarks and fuzz targets), which may use anything.
function(metadraw_layer_allowed folder out)
  set(allowed "")
  foreach(arrow IN LISTS METADRAW_LAYER_ARROWS)
    string(REGEX MATCH "^([^:]+): *(.*)$" parts "${arrow}")
    set(layer ${CMAKE_MATCH_1})
    string(REPLACE " " ";" uses "${CMAKE_MATCH_2}")
    if(folder STREQUAL layer OR folder MATCHES "^${layer}/")
      set(allowed ${layer} ${uses} platform/text)
    endif()
  endforeach()
  set(${out} "${allowed}" PARENT_SCOPE)
endfunction()

# Fails the configure when a library of ours links one of ours that its
# layer may not use.
function(metadraw_check_layers)
  get_property(libraries GLOBAL PROPERTY METADRAW_LAYERED_LIBRARIES)
  foreach(library IN LISTS libraries)
    get_target_property(folder ${library} METADRAW_FOLDER)
    metadraw_layer_allowed(${folder} allowed)
    if(NOT allowed)
      continue()
    endif()
    get_target_property(links ${library} LINK_LIBRARIES)
    foreach(used IN LISTS links)
      if(NOT used IN_LIST libraries)
        continue()
      endif()
      get_target_property(used_folder ${used} METADRAW_FOLDER)
      set(permitted FALSE)
      foreach(target_folder IN LISTS allowed)
        if(used_folder STREQUAL target_folder OR used_folder MATCHES "^${target_folder}/")
          set(permitted TRUE)
        endif()
      endforeach()
      if(NOT permitted)
        message(SEND_ERROR "${library} (${folder}/) links ${used} (${used_folder}/), which its layer may not use "
                           "(cmake/Layers.cmake)")
      endif()
    endforeach()
  endforeach()
endfunction()
