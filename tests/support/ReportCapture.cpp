// Every report of this program goes to a stand-in debug window, never a real one.
#include <gtest/gtest.h>

#include <memory>

#include "foundation/debug/DebugLineCapture.h"

namespace {

class ReportCapture : public ::testing::Environment {
public:
    void SetUp() override { m_Capture = std::make_unique<CDebugLineCapture>(); }
    void TearDown() override { m_Capture.reset(); }

private:
    std::unique_ptr<CDebugLineCapture> m_Capture;
};

[[maybe_unused]] ::testing::Environment* const kReportCapture =
    ::testing::AddGlobalTestEnvironment(new ReportCapture);

}  // namespace
