#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>

#include "app/settings.h"
#include "engine/copy_job.h"
#include "support/faulty_disk.h"
#include "support/job_recorder.h"
#include "support/temp_folder.h"

namespace tavio::test {

// A copy job over a fresh sample card (see MakeSampleCard): <temp>/card/DCIM into <temp>/out,
// videos there too, names kept with serial numbers, no eject, every effect written down by a
// recorder, on a disk that fails only where a test arms it. Tests switch deletion, the history or
// the turn tool on as they need.
class SampleCardJob : public ::testing::Test {
protected:
    // Skips the test when the sample-card tool is missing.
    void SetUp() override;

    // Starts a row of a table of cases afresh: a new card, no output, no mirror.
    void FreshCard();
    // Lets the job turn photos with the built jpgrotw.
    void UseTurnTool();
    JobOutcome Run() { return CopyJobThread(m_settings, m_context); }
    std::filesystem::path Dcim() const { return m_temp.path() / "card/DCIM/100TAVIO"; }
    std::string Out(const std::string& name) const { return m_temp / ("out/" + name); }

    TempFolder m_temp;
    JobSettings m_settings;
    std::atomic<bool> m_cancel{false};
    JobRecorder m_recorder;
    FaultyDisk m_disk;
    JobContext m_context;
};

}  // namespace tavio::test
