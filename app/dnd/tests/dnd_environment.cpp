// OLE and the process-wide shell objects for every test of the program, as start-up makes them.
#include <gtest/gtest.h>
#include <ole2.h>
#include "app/dnd/ShellObjects.h"

namespace {

class DndEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ::OleInitialize(nullptr);
        ASSERT_EQ(0, CInitShellObjects());
    }
    void TearDown() override
    {
        CReleaseShellObjects();
        ::OleUninitialize();
    }
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new DndEnvironment);

}  // namespace
