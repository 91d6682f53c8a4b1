// The loop kernel as vesprel-convert shows and takes it: named by --version,
// forced by VESPREL_LOOP, refused before anything is converted when unknown or
// when this processor cannot run it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RunShell.h"
#include "ScratchFiles.h"
#include "engine/LoopKernel.h"

namespace {

// vesprel-convert names its kernel in --version, takes the one VESPREL_LOOP
// names, and converts nothing when that one is unknown or cannot run here.
TEST(LoopKernel, VesprelConvertHonoursOrRefusesVesprelLoop) {
  const std::string convert = VESPREL_CONVERT_PATH;
  ScratchDir dir;
  WriteFile(dir / "in.txt", "a \nb\r");
  const ShellResult plain = RunShell("env -u VESPREL_LOOP " + convert + " --version");
  EXPECT_NE(plain.out.find(std::string("\nloop: ") + LoopKernelName(WidestRunnable()) + "\n"), std::string::npos)
      << plain.out;
  for (const LoopKernel kernel : {LoopKernel::kAvx512, LoopKernel::kAvx2, LoopKernel::kSse2, LoopKernel::kPortable}) {
    const std::string name = LoopKernelName(kernel);
    const std::string env = "VESPREL_LOOP=" + name + " ";
    const ShellResult version = RunShell(env + convert + " --version");
    const ShellResult converted = RunShell(env + convert + " " + dir / "in.txt" + " " + dir / (name + ".txt"));
    if (ProcessorRuns(kernel)) {
      EXPECT_NE(version.out.find("\nloop: " + name + "\n"), std::string::npos) << version.out;
      EXPECT_EQ(converted.exit_code, 0) << name << ": " << converted.err;
      EXPECT_EQ(ReadFile(dir / (name + ".txt")), "a\r\nb\r\n") << name;
    } else {
      EXPECT_EQ(converted.exit_code, 64) << name;
      EXPECT_NE(converted.err.find("VESPREL_LOOP=" + name), std::string::npos) << converted.err;
    }
  }
  const ShellResult unknown = RunShell("VESPREL_LOOP=avx1024 " + convert + " " + dir / "in.txt" + " " + dir / "x.txt");
  EXPECT_EQ(unknown.exit_code, 64);
  EXPECT_NE(unknown.err.find("VESPREL_LOOP=avx1024: no such loop"), std::string::npos) << unknown.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "x.txt"));
}

}  // namespace
