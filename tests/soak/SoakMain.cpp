// The faults soak: the whole program, in-process, against the simulated station on one road while
// the station's faults and a user's actions come at random from a seed (scripts/soak.sh).
//   ksv_soak [--road usb|web] [--seed N] [--duration SECONDS] [--hang SECONDS]
// Prints the seed and every step; ends with 0 when no check failed. A crash or a sanitizer's
// report ends it on its own.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "CSoakDriver.h"
#include "CSoakStation.h"
#include "SoakOptions.h"
#include "ui/kit/CFakeFileChooser.h"
#include "ui/kit/GuiTest.h"
#include "ui/kit/shell/CShellRun.h"

namespace {

SoakOptions g_options;

// The IODD of the device on the IO-Link master's port 0, in a folder the registration loads.
constexpr const char* kIoddFile = "IO-Link-09-AllSimpleDatatypesDevice-20211215-IODD1.1.xml";

class Soak : public GuiTest {};

TEST_F(Soak, Run) {
    const SoakOptions& options = g_options;
    std::printf("soak: road %s, seed %u, %d s, hang bound %d s\n", options.Road().c_str(), options.seed,
                options.durationSeconds, options.hangSeconds);
    QTemporaryDir ioddFolder;
    QTemporaryDir unplugged;
    ASSERT_TRUE(ioddFolder.isValid() && unplugged.isValid());
    std::filesystem::copy_file(std::string(KSV_SHARED_DIR) + "/iodd/community-examples/" + kIoddFile,
                               ioddFolder.path().toStdString() + "/" + kIoddFile);
    CSoakStation station(options.overWeb, std::string(KSV_SOAK_DIR) + "/soak-station.json");
    std::string error;
    ASSERT_TRUE(station.Start(error)) << error;
    auto run = std::make_unique<CShellRun>();
    if (options.overWeb) {
        run->Environment().webPort = static_cast<uint16_t>(station.WebPort());
        // A USB port is listed too, so that the connection dialog opens without asking for one.
        run->AddStationPort(unplugged.path().toStdString() + "/gone");
    } else {
        run->AddStationPort(station.SlavePath());
    }
    // The run's own bound lies beyond the soak's, whose checks name what hangs.
    run->SetDeadline((options.durationSeconds + 4 * options.hangSeconds) * 1000);
    CFakeFileChooser chooser;
    CSoakDriver driver(*run, station, chooser, options, ioddFolder.path());
    driver.Start();

    run->Run();

    driver.Finish();
    run.reset();
    station.Kill();
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = SoakOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "ksv_soak: %s\nusage: ksv_soak [--road usb|web] [--seed N] [--duration SECONDS] "
                             "[--hang SECONDS]\n", error.c_str());
        return 2;
    }
    g_options = *options;
    int gtestArgc = 1;
    testing::InitGoogleTest(&gtestArgc, argv);
    return RUN_ALL_TESTS();
}
