// The text boundary against Qt's by-name dynamic access to the same
// members: each BM_Boundary_ case has its BM_QtPeer_ counterpart, and the
// goal is a time at or below it in the same run.
#include "QtPeerControl.h"

#include "platform/container/ContainerWindow.h"
#include "platform/container/OleContainer.h"
#include "platform/ole/NumberText.h"
#include "tests/support/controls/ScopedControlFactory.h"
#include "tests/support/controls/StoredValueControl.h"

#include <QMetaObject>
#include <QVariant>

#include <benchmark/benchmark.h>

namespace {

constexpr std::int16_t kSlot = 3;

// A window with the stored-value control in its slot, connected as the
// wrapper connects: created, then with reporting switched on.
class BoundaryFixture {
public:
  // control_ is declared before factory_, so it already exists when the factory is made from it;
  // window_ is destroyed first, before both of them.
  BoundaryFixture()
      : control_(testsupport::StoredValueControl::Create()),
        factory_("Bench.StoredValue", ole::ComPtr<ole::IUnknown>(control_.get())) {
    // The slot must exist before the two SetMember calls that fill it, which are made in this
    // order.
    window_.AddSlot(kSlot);
    container::SetMember(&window_, kSlot, "31942", container::SetValue::Text("Bench.StoredValue"));
    container::SetMember(&window_, kSlot, "31954", container::SetValue::Text("1"));
  }

  container::ContainerWindow* Window() { return &window_; }

private:
  ole::ComPtr<testsupport::StoredValueControl> control_;
  testsupport::ScopedControlFactory factory_;
  container::ContainerWindow window_;
};

void BM_Boundary_SetLong(benchmark::State& state) {
  BoundaryFixture fixture;
  std::int32_t colour = 0;
  for (auto _ : state) {
    // The mask keeps the value within 24 bits, so 0x1000000 wraps to 0, matching
    // BM_QtPeer_SetProperty.
    container::SetMember(fixture.Window(), kSlot, "FillColor", container::SetValue::Long(colour++ & 0xFFFFFF));
  }
}
BENCHMARK(BM_Boundary_SetLong);

void BM_Boundary_GetLong(benchmark::State& state) {
  BoundaryFixture fixture;
  // Stored once before the loop, so each pass only reads it.
  container::SetMember(fixture.Window(), kSlot, "FillColor", container::SetValue::Long(0x00FF8000));
  for (auto _ : state) {
    // Parsing the returned text is timed too, just as the peer's toString().toInt() is.
    benchmark::DoNotOptimize(ole::NumberText::ReadLong(container::GetMember(fixture.Window(), kSlot, "FillColor")));
  }
}
BENCHMARK(BM_Boundary_GetLong);

void BM_Boundary_GetWithArg(benchmark::State& state) {
  BoundaryFixture fixture;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ole::NumberText::ReadLong(container::GetMember(fixture.Window(), kSlot, "ClientToLogicX(120)")));
  }
}
BENCHMARK(BM_Boundary_GetWithArg);

void BM_QtPeer_SetProperty(benchmark::State& state) {
  QtPeerControl peer;
  int colour = 0;
  for (auto _ : state) {
    peer.setProperty("FillColor", QVariant(colour++ & 0xFFFFFF));
  }
}
BENCHMARK(BM_QtPeer_SetProperty);

void BM_QtPeer_GetProperty(benchmark::State& state) {
  QtPeerControl peer;
  peer.SetFillColor(0x00FF8000);
  for (auto _ : state) {
    benchmark::DoNotOptimize(peer.property("FillColor").toString().toInt());
  }
}
BENCHMARK(BM_QtPeer_GetProperty);

void BM_QtPeer_InvokeMethod(benchmark::State& state) {
  QtPeerControl peer;
  for (auto _ : state) {
    // Reset on every pass, so each DoNotOptimize sees only that call's result.
    int logicX = 0;
    QMetaObject::invokeMethod(&peer, "ClientToLogicX", Qt::DirectConnection, Q_RETURN_ARG(int, logicX),
                              Q_ARG(int, 120));
    benchmark::DoNotOptimize(logicX);
  }
}
BENCHMARK(BM_QtPeer_InvokeMethod);

} // namespace

// Supplies main, which runs every registered case.
BENCHMARK_MAIN();
