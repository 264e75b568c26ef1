// Arbitrary control events through the container's event delivery into the
// program's event callback, ForwardControlEvent, registered as the program
// registers it: any event name (also text that is not valid UTF-16), any
// dispatch identifier, any number of parameters of any type, and any answer
// to the object-tag read that an "OnHotSpot" event makes through the
// program's wrapper. An event leaves at most one record, only the three
// events the program keeps leave one, a mouse move never does, and a
// record's texts keep their widths.
#include "ArbitraryVariant.h"
#include "automation/ControlEventForwarding.h"
#include "automation/EventMessageQueue.h"
#include "drawctl/DrawingControlClass.h"
#include "platform/container/ContainerWindow.h"
#include "platform/container/MessagePresenter.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/SafeArray.h"
#include "platform/text/AsciiText.h"
#include "tests/support/controls/RecordingControl.h"
#include "tests/support/controls/ScopedControlFactory.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzzing::ArbitraryValue;
using fuzzing::kMaxText;
using fuzzing::Typed;

// The program's drawing-control slot, ?OLE.
constexpr std::int16_t kSlot = 3;
constexpr std::uint8_t kRead = 1;
constexpr int kMaxParameters = 8;

// The names of the drawing control's events, near misses of the three the
// program keeps, and the identifiers the control fires them with
// (make_control_event_forwarding_seeds.py writes inputs by these lists).
constexpr std::u16string_view kNames[] = {u"OnHotSpot",    u"HitObject", u"MouseUp",    u"MouseDown", u"MouseMove",
                                          u"OnHotSpot   ", u"onhotspot", u" HitObject", u"MouseUp\t", u""};
constexpr ole::DISPID kIdentifiers[] = {ole::DISPID_MOUSEMOVE, ole::DISPID_MOUSEUP, ole::DISPID_MOUSEDOWN, 1, 2, 0};

bool IsKeptName(std::string_view name) { return name == "OnHotSpot" || name == "HitObject" || name == "MouseUp"; }

// Storage that by-reference parameters point into, alive until the event
// has been delivered.
struct ReferencedStorage {
  std::vector<std::int32_t> longs;
  std::vector<ole::VARIANT> variants;
  std::vector<ole::BSTR> texts;

  explicit ReferencedStorage(std::size_t count) : longs(count), variants(count), texts(count, nullptr) {
    for (ole::VARIANT& variant : variants) {
      ole::VariantInit(&variant);
    }
  }
  ~ReferencedStorage() {
    for (ole::VARIANT& variant : variants) {
      ole::VariantClear(&variant);
    }
    for (ole::BSTR text : texts) {
      ole::SysFreeString(text);
    }
  }
};

class Forwarding {
public:
  Forwarding()
      : control_(testsupport::RecordingControl::Create()),
        factory_(DrawingControlClass::kProgId, ole::ComPtr<ole::IUnknown>(control_->Unknown())), presenter_(boxes_) {
    control_->AddMember("ObjTags");
    window_.AddSlot(kSlot);
    window_.Activate();
    DrawingControl.Connect(&window_, kSlot);
    // As the program's drawing set-up registers the callback.
    SetObjectTagReader([](std::string_view tagName) { return DrawingControl.ObjTags("", tagName, kRead); });
    container::RegisterEventCallback(&window_, kSlot, ForwardControlEvent);
  }
  ~Forwarding() {
    SetObjectTagReader(nullptr);
    DrawingControl.Disconnect();
  }

  void Run(FuzzedDataProvider& input) {
    EventMessageQueue.clear();
    control_->ClearLog();
    boxes_.shown.clear();
    while (input.remaining_bytes() > 0) {
      if (input.ConsumeBool()) {
        AnswerTagReads(input);
      }
      Fire(input);
    }
  }

private:
  void AnswerTagReads(FuzzedDataProvider& input) {
    auto* tags = control_->FindMember("ObjTags");
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0:
      tags->Returns(ole::MakeText(input.ConsumeRandomLengthString(kMaxText)));
      break;
    case 1:
      tags->FailsWith(ole::DISP_E_TYPEMISMATCH, 1);
      break;
    case 2:
      tags->Raises(input.ConsumeRandomLengthString(kMaxText));
      break;
    default: {
      // The member keeps its answer past this input: a plain value only.
      std::int32_t referenced = 0;
      ole::VARIANT inner;
      ole::VariantInit(&inner);
      ole::VARIANT answer = ArbitraryValue(input, referenced, inner);
      const ole::VARIANT* value = ole::VariantDeref(&answer);
      ole::VARIANT plain;
      ole::VariantInit(&plain);
      ole::VariantChangeType(&plain, value, value->vt & ole::VT_TYPEMASK);
      ole::VariantClear(&answer);
      ole::VariantClear(&inner);
      tags->Returns(plain);
      break;
    }
    }
  }

  static std::u16string ArbitraryName(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return std::u16string(input.PickValueInArray(kNames));
    case 1:
      return ole::Utf16FromUtf8(input.ConsumeRandomLengthString(kMaxText));
    default: {
      // Code units as they come, lone surrogates and zeros included.
      const std::string bytes = input.ConsumeRandomLengthString(kMaxText);
      std::u16string units;
      for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8));
      }
      return units;
    }
    }
  }

  // A parameter of any type the container may meet: the values of
  // ArbitraryValue, a text by reference, an object and an array.
  ole::VARIANT ArbitraryParameter(FuzzedDataProvider& input, ReferencedStorage& storage, std::size_t index) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: {
      storage.texts[index] = ole::BstrFromUtf8(input.ConsumeRandomLengthString(kMaxText));
      ole::VARIANT value = Typed(ole::VT_BYREF | ole::VT_BSTR);
      value.pbstrVal = &storage.texts[index];
      return value;
    }
    case 1: {
      ole::VARIANT value = Typed(ole::VT_DISPATCH);
      value.pdispVal = static_cast<ole::IDispatch*>(control_.get());
      value.pdispVal->AddRef();
      return value;
    }
    case 2: {
      ole::SAFEARRAYBOUND bound{input.ConsumeIntegralInRange<std::uint32_t>(0, 4),
                                input.ConsumeIntegral<std::int32_t>()};
      ole::VARIANT value = Typed(ole::VT_ARRAY | ole::VT_I4);
      value.parray = ole::SafeArrayCreate(ole::VT_I4, 1, &bound);
      return value;
    }
    default:
      return ArbitraryValue(input, storage.longs[index], storage.variants[index]);
    }
  }

  void Fire(FuzzedDataProvider& input) {
    const ole::DISPID id =
        input.ConsumeBool() ? input.PickValueInArray(kIdentifiers) : input.ConsumeIntegral<ole::DISPID>();
    const std::u16string name = ArbitraryName(input);
    const auto count = static_cast<std::size_t>(input.ConsumeIntegralInRange(0, kMaxParameters));
    ReferencedStorage storage(count);
    std::vector<ole::VARIANT> parameters;
    for (std::size_t i = 0; i < count; ++i) {
      parameters.push_back(ArbitraryParameter(input, storage, i));
    }
    const std::size_t before = EventMessageQueue.size();
    control_->Fire(id, name, std::move(parameters));
    Check(before, id, name);
  }

  // What the program relies on of every event, whatever it carried. A
  // control names its event with a zero-terminated text, so the name ends
  // at its first zero.
  static void Check(std::size_t before, ole::DISPID id, const std::u16string& name) {
    const std::size_t added = EventMessageQueue.size() - before;
    const std::string fired = ole::Utf8FromUtf16(std::u16string_view(name).substr(0, name.find(u'\0')));
    const std::string_view trimmed = text::TrimTrailingBlanks(fired);
    if (added != (id != ole::DISPID_MOUSEMOVE && IsKeptName(trimmed) ? 1U : 0U)) {
      std::abort();
    }
    if (added == 1) {
      const EventMessageRecord& record = EventMessageQueue.back();
      if (record.MQ_MESSAGENAME.size() != EventMessageRecord::kNameWidth ||
          record.MQ_TAG.size() != EventMessageRecord::kTagWidth ||
          text::TrimTrailingBlanks(record.MQ_MESSAGENAME) != trimmed) {
        std::abort();
      }
    }
  }

  container::RecordingMessagePresenter boxes_;
  ole::ComPtr<testsupport::RecordingControl> control_;
  testsupport::ScopedControlFactory factory_;
  container::ScopedMessagePresenter presenter_;
  container::ContainerWindow window_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Forwarding forwarding;
  FuzzedDataProvider input(data, size);
  forwarding.Run(input);
  return 0;
}
