#include <cstdio>
#include <string>

#include "ui/kit/CShotRegistry.h"
#include "ui/kit/CShotRunner.h"

// ksv_shots <folder>: one PNG per registered window or page and language; exits non-zero,
// naming each problem, when a label is wider than its control or a text id has no text.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ksv_shots <folder>\n");
        return 2;
    }
    CShotRunner runner(QString::fromLocal8Bit(argv[1]));
    const std::vector<std::string> problems = runner.Run(CShotRegistry::Instance().Samples());
    for (const std::string& problem : problems) std::fprintf(stderr, "ksv_shots: %s\n", problem.c_str());
    std::fprintf(stderr, "ksv_shots: %d pictures in %s\n", runner.Written(), argv[1]);
    return problems.empty() ? 0 : 1;
}
