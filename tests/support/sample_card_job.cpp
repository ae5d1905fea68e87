#include "support/sample_card_job.h"

#include "support/job_card.h"

namespace tavio::test {

namespace fs = std::filesystem;

void SampleCardJob::SetUp() {
    if (!MakeSampleCard(m_temp.path() / "card")) GTEST_SKIP() << "no sample-card tool";
    m_settings.b_auto_detect = 0;
    m_settings.b_manual_detect = 1;
    m_settings.indir = m_temp.Folder("card/DCIM");
    m_settings.outdir = m_temp.Folder("out");
    m_settings.video_dir = m_temp.Folder("out");
    m_settings.b_video_dir = 1;
    m_settings.b_eject = 0;
    m_settings.b_add_serial = 1;
    m_settings.b_nocopy = 0;
    m_context.cancel = &m_cancel;
    m_context.confirm_answer = &m_recorder.answer;
    m_context.observer = &m_recorder;
    m_context.disk = &m_disk;
}

void SampleCardJob::FreshCard() {
    for (const char* folder : {"card", "out", "mirror"})
        fs::remove_all(m_temp.path() / folder);
    m_recorder.failures.clear();
    ASSERT_TRUE(MakeSampleCard(m_temp.path() / "card"));
}

void SampleCardJob::UseTurnTool() {
    m_context.program_folder = std::string(TAVIO_BINARY_DIR) + "/bin/";
}

}  // namespace tavio::test
