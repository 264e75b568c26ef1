// Writes the seed inputs of fuzz_drawing_file into the folder it is given
// (fuzz/corpus/fuzz_drawing_file): drawings built through the drawing
// control's automation members, as a client builds them, and saved by the
// control's own SavePicture as drawing files. Together the files hold every
// object kind and every field of the file with a value other than its
// default, so that the fuzzer starts from inputs that pass the loader.
//
//   build/fuzz/bin/make_drawing_file_seeds fuzz/corpus/fuzz_drawing_file
#include "canvas/automation/DrawingControl.h"
#include "platform/container/ContainerWindow.h"
#include "platform/container/MessagePresenter.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/NumberText.h"
#include "platform/ole/SafeArray.h"
#include "tests/support/controls/ScopedControlFactory.h"

#include <QApplication>
#include <QDir>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

using container::SetValue;

constexpr std::int16_t kSlot = 3;
constexpr ole::DISPID kPointsId = 108;

struct KindSample {
  int kind;
  const char* name;
};

constexpr KindSample kKinds[] = {
    {1, "line"},  {2, "rectangle"}, {3, "rounded_rectangle"}, {4, "ellipse"}, {5, "arc"},   {6, "sector"},
    {7, "chord"}, {8, "polyline"},  {9, "polygon"},           {10, "text"},   {22, "link"},
};

bool IsPointKind(int kind) { return kind == 1 || kind == 8 || kind == 9 || kind == 22; }

// One drawing control in a container slot, reached by member texts as the
// program reaches it.
class Session {
public:
  Session() {
    canvas::CreateDrawingControl(ole::IID_IDispatch, control_.ReceiveVoid());
    factory_.emplace(canvas::kDrawingControlProgId, ole::ComPtr<ole::IUnknown>(control_.get()));
    window_.AddSlot(kSlot);
    Set("31942", SetValue::Text(canvas::kDrawingControlProgId));
    Set("31954", SetValue::Text("1"));
  }

  void Set(const std::string& expression, const SetValue& value) {
    container::SetMember(&window_, kSlot, expression, value);
  }
  void Set(const std::string& expression, std::int32_t value) { Set(expression, SetValue::Long(value)); }
  void Call(const std::string& expression) { container::CallMember(&window_, kSlot, expression); }

  // Members whose value is a real are set by dispatch identifier, as the
  // program's wrapper sets them.
  void SetReal(ole::DISPID id, double value) {
    ole::VARIANT argument = ole::MakeR8(value);
    Invoke(id, {argument});
  }

  // Gives the current object its points.
  void SetPoints(const std::vector<std::int32_t>& coordinates) {
    ole::SAFEARRAYBOUND bound{static_cast<std::uint32_t>(coordinates.size()), 1};
    ole::SAFEARRAY* array = ole::SafeArrayCreate(ole::VT_I4, 1, &bound);
    for (std::int32_t i = 1; i <= static_cast<std::int32_t>(coordinates.size()); ++i) {
      ole::SafeArrayPutElement(array, &i, &coordinates[static_cast<std::size_t>(i - 1)]);
    }
    ole::VARIANT arrayArgument;
    ole::VariantInit(&arrayArgument);
    arrayArgument.vt = ole::VT_ARRAY | ole::VT_I4;
    arrayArgument.parray = array;
    const auto count = static_cast<std::int32_t>(coordinates.size() / 2);
    Invoke(kPointsId, {ole::MakeI2(0), arrayArgument, ole::MakeI4(count), ole::MakeI4(0)});
    ole::SafeArrayDestroy(array);
  }

  void Save(const QDir& folder, const std::string& name, int what = 0) {
    Call("SavePicture(\"" + folder.filePath(QString::fromStdString(name)).toStdString() + "\"," + std::to_string(what) +
         ",0)");
  }

  // The message boxes of failed accesses; none when every step worked.
  const std::vector<container::MessageRequest>& Failures() const { return boxes_.shown; }

private:
  // Arguments last first, as DISPPARAMS holds them.
  void Invoke(ole::DISPID id, std::vector<ole::VARIANT> lastFirst) {
    ole::DISPPARAMS params{lastFirst.data(), nullptr, static_cast<std::uint32_t>(lastFirst.size()), 0};
    const ole::HRESULT status = control_->Invoke(id, ole::IID_NULL, ole::LOCALE_US_ENGLISH, ole::DISPATCH_METHOD,
                                                 &params, nullptr, nullptr, nullptr);
    if (ole::Failed(status)) {
      boxes_.shown.push_back({"Invoke", "dispatch identifier " + std::to_string(id) + " failed"});
    }
  }

  container::RecordingMessagePresenter boxes_;
  container::ScopedMessagePresenter presenter_{boxes_};
  ole::ComPtr<ole::IDispatch> control_;
  std::optional<testsupport::ScopedControlFactory> factory_;
  container::ContainerWindow window_;
};

// Every picture setting away from its default.
void SetPicture(Session& session) {
  session.Set("PicLeft", -10);
  session.Set("PicTop", 20);
  session.Set("PicWidth", 2000);
  session.Set("PicHeight", 1500);
  session.SetReal(7, 12.5);
  session.SetReal(8, -3.25);
  session.SetReal(9, 800);
  session.SetReal(10, 600);
  session.SetReal(15, 297);
  session.SetReal(16, 210);
  session.SetReal(179, 1.5);
  session.Set("AutoScale", 0);
  session.Set("ScrollBars", 1);
  session.Set("BackColor", 0x102030);
  session.Set("BackStyle", 0);
  session.Set("BorderStyle", 0);
  session.Set("TransparentBackground", 1);
  session.Set("PicBackColor", 0x405060);
  session.Set("PicBorderColor", 0x708090);
  session.Set("GradientStyle", 3);
  session.Set("Current", 5);
  session.Set("FillStyle", 4);
  session.Set("LineWidth", 2);
  session.Set("LineStyle", 1);
  session.Set("Current", 0);
}

// Adds an object of the kind as number `number` of the drawing, with every
// attribute it keeps away from its default.
void AddObject(Session& session, int kind, int number) {
  const int left = 40 + 80 * (number - 1);
  session.Call("AddObject(" + std::to_string(kind) + "," + std::to_string(left) + ",100," + std::to_string(left + 70) +
               ",400)");
  if (kind == 8 || kind == 9) {
    session.SetPoints({left, 100, left + 35, 400, left + 70, 100, left + 10, 250});
  }
  session.Set("LineColor", 0x010203 * number);
  session.Set("LineWidth", 1 + number % 7);
  session.Set("LineStyle", number % 5);
  session.Set("FillColor", 0xFFFFFF - number);
  session.Set("FillStyle", 1 + number % 7);
  session.Set("ObjTag", SetValue::Text("tag " + std::to_string(number)));
  session.Set("ObjTags(\"x\")", SetValue::Text("a \"quoted\" sample"));
  session.Set("ObjTags(\"colour\")", SetValue::Text("grün ✓"));
  session.Set("ObjHotSpot", 15);
  session.Set("ObjMove", 14);
  session.Set("ObjStatus", -7 * number);
  session.Set("ObjVisible", 0);
  session.Set("ObjSelected", number % 2);
  if (kind == 10) {
    session.Set("Text", SetValue::Text("Zeichen \"über\"\t\\\nline " + std::to_string(number)));
    session.Set("FontName", SetValue::Text("DejaVu Serif"));
    session.Set("FontSize", 18);
    session.Set("FontBold", 1);
    session.Set("FontOrient", 900);
    session.Set("TextColor", 0x00AA00);
    session.Set("TextStyle", 3);
    session.Set("TextHAlign", 2);
    session.Set("TextVAlign", 1);
  }
  if (kind == 22) {
    const std::string object = std::to_string(number);
    session.Set("LinkStyle(" + object + ")", 2);
    session.Set("LinkLength(" + object + ")", 40);
    session.Set("LinkWidth(" + object + ")", 25);
    session.Set("LinkLabel", 1);
  }
  if (!IsPointKind(kind)) {
    session.Call("RotateObjects(" + std::to_string(number) + "," + std::to_string(number) + ",33.75,0)");
  }
}

bool Report(const Session& session, const std::string& file) {
  for (const container::MessageRequest& failure : session.Failures()) {
    std::cerr << file << ": " << failure.caption << ": " << failure.text << '\n';
  }
  return session.Failures().empty();
}

} // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " FOLDER\n";
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  bool written = true;
  {
    Session session;
    session.Save(folder, "empty");
    written = Report(session, "empty") && written;
  }
  for (const KindSample& sample : kKinds) {
    Session session;
    AddObject(session, sample.kind, 1);
    const std::string file = "kind_" + std::to_string(sample.kind) + "_" + sample.name;
    session.Save(folder, file);
    written = Report(session, file) && written;
  }
  {
    Session session;
    SetPicture(session);
    int number = 0;
    for (const KindSample& sample : kKinds) {
      AddObject(session, sample.kind, ++number);
    }
    // Stretching every object together gives coordinates with fractions.
    session.Call("SetBounds(33,97,901,433,2)");
    session.Save(folder, "every_kind_and_field");
    session.Save(folder, "selected_objects", 1);
    written = Report(session, "every_kind_and_field") && written;
  }
  return written ? 0 : 1;
}
