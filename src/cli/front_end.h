#pragma once

#include <functional>

namespace tavio {

struct JobContext;

// What a test or benchmark build of tavio-cli changes in the job it runs. The shipped program
// passes none: nothing it reads (arguments, environment, files) can reach these.
struct FrontEndSeams {
    // Called with the job's context once the front end has filled it in, before the job (or
    // its plan) runs: where a test program hands the job another disk, clock, sleeper or
    // observer.
    std::function<void(JobContext&)> adjust_job;
};

// tavio-cli: one copy job on a terminal, with Tavio's settings file, options and texts.
// Answers the exit status.
int RunFrontEnd(int argc, char** argv, const FrontEndSeams& seams);

}  // namespace tavio
