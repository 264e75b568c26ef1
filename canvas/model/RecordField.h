#pragma once

#include "canvas/model/AttributeRules.h"
#include "canvas/model/DrawingObject.h"
#include "canvas/model/PictureSettings.h"

#include "platform/ole/Dispatch.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace canvas {

// Where a field of a record keeps its value, and the values it takes.
template <typename Record>
struct WholeField {
  std::int32_t Record::*value;
  ValueRange range;
};
template <typename Record>
struct RealField {
  double Record::*value;
  RealRange range;
};
template <typename Record>
struct SwitchField {
  bool Record::*value;
};
template <typename Record>
struct TextField {
  std::string Record::*value;
};

// So that a field's description names its record once, in the member.
template <typename Record>
WholeField(std::int32_t Record::*, ValueRange) -> WholeField<Record>;
template <typename Record>
RealField(double Record::*, RealRange) -> RealField<Record>;
template <typename Record>
SwitchField(bool Record::*) -> SwitchField<Record>;
template <typename Record>
TextField(std::string Record::*) -> TextField<Record>;

// One field of a record, described once for everything that reads or
// writes it: the automation member that addresses it with its dispatch
// identifier (none for a field that only a member shared with other
// records reaches), its key in the drawing file, and its value.
template <typename Record>
struct RecordField {
  std::string_view member;
  ole::DISPID id;
  std::string_view fileKey;
  std::variant<WholeField<Record>, RealField<Record>, SwitchField<Record>, TextField<Record>> value;
};

// Visits a field's value with a function for each way of keeping it.
template <typename... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};
template <typename... Visitors>
Overloaded(Visitors...) -> Overloaded<Visitors...>;

// The picture settings. The fill and line of the page are reached through
// FillStyle, LineWidth and LineStyle while Current addresses the picture.
inline constexpr RecordField<PictureSettings> kPictureFields[] = {
    {"PicLeft", 1000, "left", WholeField{&PictureSettings::picLeft, kCoordinateRange}},
    {"PicTop", 1001, "top", WholeField{&PictureSettings::picTop, kCoordinateRange}},
    {"PicWidth", 1002, "width", WholeField{&PictureSettings::picWidth, kPageSizeRange}},
    {"PicHeight", 1003, "height", WholeField{&PictureSettings::picHeight, kPageSizeRange}},
    {"OrigWidth", 15, "origWidth", RealField{&PictureSettings::origWidth, kPaperSizeRange}},
    {"OrigHeight", 16, "origHeight", RealField{&PictureSettings::origHeight, kPaperSizeRange}},
    {"PicXSize", 9, "xSize", RealField{&PictureSettings::picXSize, kPixelSizeRange}},
    {"PicYSize", 10, "ySize", RealField{&PictureSettings::picYSize, kPixelSizeRange}},
    {"PicXOfs", 7, "xOffset", RealField{&PictureSettings::picXOfs, kCoordinateRealRange}},
    {"PicYOfs", 8, "yOffset", RealField{&PictureSettings::picYOfs, kCoordinateRealRange}},
    {"ZoomFactor", 179, "zoom", RealField{&PictureSettings::zoom, kZoomRange}},
    {"AutoScale", 1004, "autoScale", SwitchField{&PictureSettings::autoScale}},
    {"ScrollBars", 1005, "scrollBars", WholeField{&PictureSettings::scrollBars, kScrollBarsRange}},
    {"BackColor", 1006, "backColor", WholeField{&PictureSettings::backColor, kColourRange}},
    {"BackStyle", 1007, "backStyle", WholeField{&PictureSettings::backStyle, kSwitchRange}},
    {"BorderStyle", 1008, "borderStyle", WholeField{&PictureSettings::borderStyle, kSwitchRange}},
    {"TransparentBackground", 1009, "transparentBackground", SwitchField{&PictureSettings::transparentBackground}},
    {"PicBackColor", 1010, "picBackColor", WholeField{&PictureSettings::picBackColor, kColourRange}},
    {"PicBorderColor", 1011, "picBorderColor", WholeField{&PictureSettings::picBorderColor, kColourRange}},
    {"GradientStyle", 1012, "gradientStyle", WholeField{&PictureSettings::gradientStyle, kGradientStyleRange}},
    {{}, {}, "pageFillStyle", WholeField{&PictureSettings::pageFillStyle, kFillStyleRange}},
    {{}, {}, "pageLineWidth", WholeField{&PictureSettings::pageLineWidth, kLineWidthRange}},
    {{}, {}, "pageLineStyle", WholeField{&PictureSettings::pageLineStyle, kLineStyleRange}},
};

// What a text object shows, addressed through the current text object.
inline constexpr RecordField<TextAttributes> kTextFields[] = {
    {"Text", 1051, "text", TextField{&TextAttributes::text}},
    {"FontName", 1052, "font", TextField{&TextAttributes::fontName}},
    {"FontSize", 1053, "size", WholeField{&TextAttributes::fontSize, kFontSizeRange}},
    {"FontBold", 1059, "bold", SwitchField{&TextAttributes::bold}},
    {"FontOrient", 1054, "orientation", WholeField{&TextAttributes::orientation, kFontOrientationRange}},
    {"TextColor", 1055, "colour", WholeField{&TextAttributes::colour, kColourRange}},
    {"TextStyle", 1056, "style", WholeField{&TextAttributes::style, kTextStyleRange}},
    {"TextHAlign", 1057, "hAlign", WholeField{&TextAttributes::horizontalAlignment, kAlignmentRange}},
    {"TextVAlign", 1058, "vAlign", WholeField{&TextAttributes::verticalAlignment, kAlignmentRange}},
};

} // namespace canvas
