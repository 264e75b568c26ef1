/*
 * Builds a window's reference from its pointer, turning null into the null reference that stands
 * for the active window.
 */
#include "platform/container/WindowReference.h"

#include "platform/container/ContainerWindow.h"

namespace container {

WindowReference::WindowReference(const ContainerWindow* window)
    : WindowReference(window == nullptr ? WindowReference() : window->Reference()) {}

} // namespace container
