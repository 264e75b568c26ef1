// Arbitrary expressions, set values and event parameters through the
// container's text boundary, against a recording control whose members
// answer with every kind of result, failure and by-reference write. The
// short ways of the boundary, beside its general rules, must agree with
// them on every input: a typed number set as the integer it renders as, a
// result read as a LONG, a member name widened in place, and a name told
// apart by the stored-value control against names of known length.
#include "ArbitraryVariant.h"
#include "platform/container/ContainerWindow.h"
#include "platform/container/ExpressionScanner.h"
#include "platform/container/MessagePresenter.h"
#include "platform/container/OleContainer.h"
#include "platform/container/WideName.h"
#include "platform/ole/NumberText.h"
#include "tests/support/controls/RecordingControl.h"
#include "tests/support/controls/ScopedControlFactory.h"
#include "tests/support/controls/StoredValueControl.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::int16_t kSlot = 3;
using fuzzing::ArbitraryValue;
using fuzzing::kMaxText;
using fuzzing::Typed;

// A disagreement is a fault of the short way: it stops the run, which
// keeps the input.
void ExpectAgreement(bool agree, const char* what) {
  if (!agree) {
    std::fprintf(stderr, "The short way and the general rule disagree on %s.\n", what);
    std::abort();
  }
}

// A typed number goes to the control as the integer it renders as, without
// reading its rendering back; a text is read by the set-value rule. Both
// must give the same integer, or both none.
void ExpectTheSameInteger(const container::SetValue& value) {
  std::int32_t read = 0;
  const bool readable = container::ExpressionScanner::ReadWholeNumber(value.Rendered(), false, read);
  const std::optional<std::int32_t>& typed = value.WholeNumber();
  ExpectAgreement(!typed || (readable && *typed == read), "a typed number set as an integer");
}

// The name as the control receives it, and the name the stored-value
// control takes it for, against plain comparison.
void ExpectTheSameName(std::string_view name) {
  const container::WideName wide(name);
  const std::u16string general = ole::Utf16FromUtf8(name);
  const std::u16string_view received(wide.get());
  ExpectAgreement(received == std::u16string_view(general.c_str()), "a member name widened");

  static const auto control = testsupport::StoredValueControl::Create();
  const ole::OLECHAR* names[] = {wide.get()};
  ole::DISPID id = ole::DISPID_UNKNOWN;
  control->GetIDsOfNames(ole::IID_NULL, names, 1, ole::LOCALE_SYSTEM_DEFAULT, &id);
  const ole::DISPID expected = received == u"FillColor"        ? testsupport::StoredValueControl::kFillColor
                               : received == u"ClientToLogicX" ? testsupport::StoredValueControl::kClientToLogicX
                                                               : ole::DISPID_UNKNOWN;
  ExpectAgreement(id == expected, "a member name told apart");
}

// The access's own text, its member name first.
std::string Expression(FuzzedDataProvider& input) {
  std::string expression = input.ConsumeRandomLengthString(kMaxText);
  ExpectTheSameName(expression.substr(0, expression.find_first_of(" (),.=")));
  ExpectTheSameName(expression);
  return expression;
}

class Boundary {
public:
  Boundary()
      : control_(testsupport::RecordingControl::Create()),
        factory_("Fuzz.Recording", ole::ComPtr<ole::IUnknown>(control_->Unknown())), presenter_(boxes_) {
    window_.AddSlot(kSlot);
    window_.Activate();
    control_->AddMember("M");
    ole::VARIANT self = Typed(ole::VT_DISPATCH);
    self.pdispVal = static_cast<ole::IDispatch*>(control_.get());
    self.pdispVal->AddRef();
    control_->AddMember("Self").Returns(self);
    control_->AddMember("Fail").FailsWith(ole::DISP_E_TYPEMISMATCH, 1);
    control_->AddMember("Raise").Raises("raised");
    control_->AddMember("Fire").OnInvoke([this] { control_->Fire(1, u"Nested", {ole::MakeI4(1)}); });
    auto& writes = control_->AddMember("Writes");
    for (std::size_t position = 1; position <= 4; ++position) {
      writes.WritesBack(position, ole::MakeText("written " + std::to_string(position)));
    }
    container::BindVariable("l", long_);
    container::BindVariable("s", short_);
    container::BindVariable("b", byte_);
    container::BindVariable("r", real_);
    container::BindVariable("t", text_);
    container::RegisterEventCallback(&window_, kSlot, [](ole::DISPPARAMS* params, std::int16_t number, ole::DISPID) {
      container::GetMember(nullptr, number, "31965");
      for (int n = 0; n <= static_cast<int>(params->cArgs) + 1; ++n) {
        ole::NumberText::ReadLong(container::EventParameterText(params, n));
      }
      container::GetMember(nullptr, number, "M(\"x\")");
      return 1;
    });
  }

  // "Self" holds the control it belongs to; the cycle is broken here.
  ~Boundary() { control_->FindMember("Self")->Returns(Typed(ole::VT_EMPTY)); }

  void Run(FuzzedDataProvider& input) {
    Connect();
    control_->ClearLog();
    boxes_.shown.clear();
    std::int32_t referenced = 0;
    ole::VARIANT inner;
    ole::VariantInit(&inner);
    while (input.remaining_bytes() > 0) {
      switch (input.ConsumeIntegralInRange(0, 6)) {
      case 0:
        Read(container::GetMember(&window_, kSlot, Expression(input)));
        break;
      case 1: {
        const std::string expression = Expression(input);
        const container::SetValue value = ArbitrarySetValue(input);
        ExpectTheSameInteger(value);
        container::SetMember(&window_, kSlot, expression, value);
        break;
      }
      case 2:
        container::CallMember(&window_, kSlot, Expression(input));
        break;
      case 3: {
        // The member keeps its answer past this input: a plain value only.
        ole::VARIANT answer = ArbitraryValue(input, referenced, inner);
        const ole::VARIANT* value = ole::VariantDeref(&answer);
        ole::VARIANT plain;
        ole::VariantInit(&plain);
        ole::VariantChangeType(&plain, value, value->vt & ole::VT_TYPEMASK);
        ole::VariantClear(&answer);
        control_->FindMember("M")->Returns(plain);
        break;
      }
      case 4: {
        std::vector<ole::VARIANT> parameters;
        const int count = input.ConsumeIntegralInRange(0, 5);
        std::vector<std::int32_t> referencedParameters(static_cast<std::size_t>(count));
        std::vector<ole::VARIANT> innerParameters(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
          parameters.push_back(ArbitraryValue(input, referencedParameters[static_cast<std::size_t>(i)],
                                              innerParameters[static_cast<std::size_t>(i)]));
        }
        control_->Fire(input.ConsumeIntegral<std::int32_t>(), u"Event", std::move(parameters));
        break;
      }
      case 5:
        Read(container::GetMember(&window_, kSlot,
                                  "Writes(&l,&t,&s," + input.ConsumeRandomLengthString(kMaxText) + ")"));
        break;
      default: {
        // Object references come from results and from the Object
        // property, go back in as arguments, and are released.
        const std::string object = container::GetMember(&window_, kSlot, input.ConsumeBool() ? "Self" : "31989");
        Read(container::GetMember(&window_, kSlot,
                                  "M(" + object + "," + input.ConsumeRandomLengthString(kMaxText) + ")"));
        if (input.ConsumeBool()) {
          container::SetMember(&window_, kSlot, "31950", container::SetValue::CString(object, 64));
        }
        break;
      }
      }
    }
  }

private:
  // Every input starts with the control in its slot and reports on, also
  // after an input that deactivated the control or switched reports off,
  // so that an input does the same on its own as in the run that found it.
  void Connect() {
    if (window_.Slot(kSlot)->Automation() == nullptr) {
      container::SetMember(&window_, kSlot, "31942", container::SetValue::Text("Fuzz.Recording"));
    }
    container::SetMember(&window_, kSlot, "31954", container::SetValue::Text("1"));
  }

  static void Read(const std::string& text) {
    ExpectAgreement(ole::NumberText::ReadLong(text) == ole::NumberText::ReadLongByGeneralRule(text),
                    "a result read as a LONG");
    ole::NumberText::ReadReal(text);
  }

  static container::SetValue ArbitrarySetValue(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
      return container::SetValue::Long(input.ConsumeIntegral<std::int32_t>());
    case 1:
      return container::SetValue::ULong(input.ConsumeIntegral<std::uint32_t>());
    case 2: {
      const std::string text = input.ConsumeRandomLengthString(kMaxText);
      return container::SetValue::String(text, input.ConsumeIntegralInRange<std::size_t>(0, 256));
    }
    case 3: {
      const std::string text = input.ConsumeRandomLengthString(kMaxText);
      return container::SetValue::CString(text, input.ConsumeIntegralInRange<std::size_t>(0, 256));
    }
    default:
      return container::SetValue::Text(input.ConsumeRandomLengthString(kMaxText));
    }
  }

  container::RecordingMessagePresenter boxes_;
  ole::ComPtr<testsupport::RecordingControl> control_;
  testsupport::ScopedControlFactory factory_;
  container::ScopedMessagePresenter presenter_;
  container::ContainerWindow window_;
  std::int32_t long_ = 0;
  std::int16_t short_ = 0;
  std::uint8_t byte_ = 0;
  double real_ = 0;
  std::string text_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Boundary boundary;
  FuzzedDataProvider input(data, size);
  boundary.Run(input);
  return 0;
}
