/*
 * Tests the process-wide class registry: reading a registry file of "ProgID = library" lines,
 * resolving relative library paths against the file's folder, loading the registered libraries
 * ahead with LoadLibraries, the codes CreateInstance answers when it cannot make an object, and
 * the precedence of an in-process factory over a library under the same ProgID. Every test works
 * on the one shared instance under a few fixed ProgIDs, and the fixture's TearDown removes those
 * registrations so that no test sees another's. AnswerOf reads the test component's "Answer"
 * property through IDispatch, which proves that an object really came from the loaded library.
 */
#include "platform/ole/ClassRegistry.h"
#include "platform/ole/ComPtr.h"
#include "platform/ole/Variant.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>

namespace ole {
namespace {

class ClassRegistryTest : public testing::Test {
protected:
  // The registry outlives each test, so each of these ProgIDs is removed both as a factory and as
  // a library; otherwise, for example, the missing library registered under "Test.Answer.1" in the
  // precedence test would break a later test that loads the real one.
  void TearDown() override {
    for (const char* progId : {"Test.Answer.1", "Test.Missing.1", "Test.NoEntry.1"}) {
      ClassRegistry::Instance().UnregisterFactory(progId);
      ClassRegistry::Instance().UnregisterLibrary(progId);
    }
  }

  // The stream is a temporary, so it is flushed and closed at the end of the statement, before the
  // path is handed to LoadRegistryFile; each call overwrites the file of the one before.
  static std::filesystem::path WriteRegistry(const std::string& text) {
    const auto path = std::filesystem::path(testing::TempDir()) / "components.list";
    std::ofstream(path) << text;
    return path;
  }

  // Uses EXPECT rather than ASSERT because the function returns a value; after a failed lookup or
  // call it still returns lVal, and the test's comparison with 42 then fails as well.
  static std::int32_t AnswerOf(IDispatch* object) {
    const OLECHAR* name = u"Answer";
    DISPID id = 0;
    EXPECT_EQ(object->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id), S_OK);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VariantHolder result;
    EXPECT_EQ(object->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, result.get(), nullptr,
                             nullptr),
              S_OK);
    return result->lVal;
  }
};

TEST_F(ClassRegistryTest, LoadsAComponentLibraryNamedInARegistryFile) {
  const std::filesystem::path library(TEST_COMPONENT_PATH);
  // A '#' comment, a blank line, a ';' comment and a line without '=' come before the one entry;
  // the S_OK answer and the later creation show that such lines are passed over, not treated as
  // errors.
  const auto registry = WriteRegistry("# components of the test\n\n; and a comment\nnot an entry\n"
                                      "Test.Answer.1 = " +
                                      library.string() + "\n");
  ASSERT_EQ(ClassRegistry::Instance().LoadRegistryFile(registry.string()), S_OK);

  ComPtr<IDispatch> object;
  ASSERT_EQ(ClassRegistry::Instance().CreateInstance("TEST.ANSWER.1", IID_IDispatch, object.ReceiveVoid()), S_OK)
      << "ProgIDs are compared without regard to letter case";
  EXPECT_EQ(AnswerOf(object.get()), 42);
}

TEST_F(ClassRegistryTest, TakesRelativeLibraryPathsFromTheRegistryFolder) {
  const std::filesystem::path library(TEST_COMPONENT_PATH);
  // The entry holds only the library's file name, and has no blanks around '=', so creation
  // succeeds only if the path is taken relative to the registry file's own folder.
  const auto registry = library.parent_path() / "relative.list";
  std::ofstream(registry) << "Test.Answer.1=" << library.filename().string() << "\n";
  ASSERT_EQ(ClassRegistry::Instance().LoadRegistryFile(registry.string()), S_OK);
  ComPtr<IDispatch> object;
  EXPECT_EQ(ClassRegistry::Instance().CreateInstance("Test.Answer.1", IID_IDispatch, object.ReceiveVoid()), S_OK);
}

TEST_F(ClassRegistryTest, ReportsWhyAnObjectCannotBeCreated) {
  auto& registry = ClassRegistry::Instance();
  // The out pointer starts non-null so that the check below shows a failed CreateInstance sets it
  // to null.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(registry.CreateInstance("Test.Unregistered.1", IID_IDispatch, &object), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(object, nullptr);

  registry.RegisterLibrary("Test.Missing.1", "/nonexistent/libmissing.so");
  EXPECT_EQ(registry.CreateInstance("Test.Missing.1", IID_IDispatch, &object), CO_E_DLLNOTFOUND);

  // This library loads but exports no component entry point like the test component's
  // OleComponentCreate, which gives a different code than a library that cannot be found.
  registry.RegisterLibrary("Test.NoEntry.1", "libm.so.6");
  EXPECT_EQ(registry.CreateInstance("Test.NoEntry.1", IID_IDispatch, &object), CO_E_ERRORINDLL);

  EXPECT_EQ(registry.LoadRegistryFile("/nonexistent/components.list"), E_FAIL);
  // "Test.Answer.1" is not registered in this test, yet the answer is E_POINTER rather than
  // REGDB_E_CLASSNOTREG, so the null out pointer is checked before the ProgID is looked up.
  EXPECT_EQ(registry.CreateInstance("Test.Answer.1", IID_IDispatch, nullptr), E_POINTER);
}

// A start loads the libraries ahead; one that cannot be loaded is reported
// only when an object of it is asked for.
TEST_F(ClassRegistryTest, LoadsTheRegisteredLibrariesAhead) {
  auto& registry = ClassRegistry::Instance();
  registry.RegisterLibrary("Test.Answer.1", TEST_COMPONENT_PATH);
  registry.RegisterLibrary("Test.Missing.1", "/nonexistent/libmissing.so");
  // With RTLD_NOLOAD, dlopen answers null unless the library is already in the process, so this
  // checks that nothing has loaded the component before LoadLibraries does.
  ASSERT_EQ(dlopen(TEST_COMPONENT_PATH, RTLD_NOW | RTLD_NOLOAD), nullptr);

  registry.LoadLibraries();

  // The NOLOAD open succeeds only because LoadLibraries loaded the library; it takes a reference
  // of its own, which dlclose gives back.
  void* loaded = dlopen(TEST_COMPONENT_PATH, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(loaded, nullptr);
  if (loaded != nullptr) {
    dlclose(loaded);
  }
  ComPtr<IDispatch> object;
  ASSERT_EQ(registry.CreateInstance("Test.Answer.1", IID_IDispatch, object.ReceiveVoid()), S_OK);
  EXPECT_EQ(AnswerOf(object.get()), 42);
  void* missing = nullptr;
  EXPECT_EQ(registry.CreateInstance("Test.Missing.1", IID_IDispatch, &missing), CO_E_DLLNOTFOUND);
}

TEST_F(ClassRegistryTest, AnInProcessFactoryTakesPrecedence) {
  auto& registry = ClassRegistry::Instance();
  registry.RegisterLibrary("Test.Answer.1", "/nonexistent/libmissing.so");
  int calls = 0;
  // The factory counts its calls and answers a code no library path would give, so the E_NOTIMPL
  // result and a count of 1 show that the factory, not the unloadable library, was used.
  registry.RegisterFactory("Test.Answer.1", [&](const IID&, void** object) {
    ++calls;
    *object = nullptr;
    return E_NOTIMPL;
  });
  void* object = nullptr;
  EXPECT_EQ(registry.CreateInstance("Test.Answer.1", IID_IDispatch, &object), E_NOTIMPL);
  EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace ole
