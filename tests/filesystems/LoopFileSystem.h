#pragma once
// A small file system of one kind, made in an image file for one test and
// mounted under a scratch directory: by the kernel through a loop device, or,
// for the FAT-like kinds the kernel here lacks, by a FUSE driver. Unmounted
// and detached afterwards, even when an assertion fails. Tests need root; a
// machine that cannot make the file system makes the test skip with the
// reason (Unavailable()).

#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "RunShell.h"
#include "ScratchFiles.h"

struct FileSystemKind {
  const char* name;     // as tests are named: "Ext4"
  const char* tool;     // the program that makes it, which tools/install-deps installs
  const char* make;     // the shell command that makes it in the image "$IMG"
  const char* mount;    // the shell command that mounts the device "$DEV" on "$MNT"
  int megabytes;        // the image's size: the smallest the tool accepts, or near it
  bool on_loop_device;  // the driver wants a block device (losetup), not the image

  friend void PrintTo(const FileSystemKind& kind, std::ostream* os) { *os << kind.name; }
};

// No blocks kept back for root: what a test leaves is all that root has too.
inline const FileSystemKind kExt4{"Ext4", "mkfs.ext4", "mkfs.ext4 -q -F -m 0 \"$IMG\"",
                                  "mount -o loop \"$DEV\" \"$MNT\"", 16, false};
inline const FileSystemKind kBtrfs{"Btrfs", "mkfs.btrfs", "mkfs.btrfs -q -f \"$IMG\"",
                                   "mount -o loop \"$DEV\" \"$MNT\"", 256, false};
inline const FileSystemKind kXfs{"Xfs", "mkfs.xfs", "mkfs.xfs -q -f \"$IMG\"",
                                 "mount -o loop \"$DEV\" \"$MNT\"", 300, false};
inline const FileSystemKind kExfatFuse{"ExfatFuse", "mount.exfat-fuse", "mkfs.exfat \"$IMG\" >/dev/null",
                                       "mount.exfat-fuse \"$DEV\" \"$MNT\"", 32, true};
inline const FileSystemKind kVfatFuse{"VfatFuse", "fusefat", "mkfs.vfat \"$IMG\"",
                                      "fusefat -o rw+ \"$DEV\" \"$MNT\"", 32, false};

class LoopFileSystem {
 public:
  explicit LoopFileSystem(const FileSystemKind& kind) : kind_(kind) {
    const std::string image = scratch_ / "fs.img";
    if (::geteuid() != 0) {
      unavailable_ = "needs root";
    } else if (!HaveTool(kind.tool)) {
      unavailable_ = std::string(kind.tool) + " is not installed (tools/install-deps installs it)";
    } else if (Run("truncate -s " + std::to_string(kind.megabytes) + "M \"$IMG\" && " + kind.make) != 0) {
      unavailable_ = std::string("cannot make ") + kind.name + " here";
    } else if (!Attach()) {
      unavailable_ = "cannot attach a loop device here";
    } else {
      std::filesystem::create_directory(path());
      mounted_ = Run(kind.mount) == 0;
      if (!mounted_) unavailable_ = std::string("cannot mount ") + kind.name + " here";
    }
  }
  ~LoopFileSystem() {
    if (mounted_) Run("umount \"$MNT\"");
    if (!device_.empty()) Run("losetup -d \"$DEV\"");
  }
  LoopFileSystem(const LoopFileSystem&) = delete;
  LoopFileSystem& operator=(const LoopFileSystem&) = delete;

  // Why the file system could not be had here, or "".
  const std::string& Unavailable() const { return unavailable_; }
  std::string path() const { return scratch_ / "mnt"; }
  std::string operator/(const std::string& name) const { return path() + "/" + name; }

  // What an ordinary writer may still use, in bytes.
  long long Available() const {
    struct statvfs info {};
    if (::statvfs(path().c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.f_bavail) * static_cast<long long>(info.f_frsize);
  }

  // Takes all but about `bytes` of the room an ordinary writer may use with
  // a file named "filler", flushed, so that the figures are those the
  // program will see.
  void FillLeaving(long long bytes) const {
    const long long take = Available() - bytes;
    if (take <= 0) return;
    const std::string size = std::to_string(take);
    Run("{ fallocate -l " + size + " \"$MNT/filler\" || head -c " + size + " /dev/zero >\"$MNT/filler\"; }" +
        " 2>/dev/null; sync -f \"$MNT\"");
  }

 private:
  int Run(const std::string& command) const {
    const std::string line = "IMG='" + scratch_ / "fs.img" + "' DEV='" + Device() + "' MNT='" + path() +
                             "'; export IMG DEV MNT; " + command;
    return RunShell(line).exit_code;
  }
  std::string Device() const { return device_.empty() ? scratch_ / "fs.img" : device_; }
  bool Attach() {
    if (!kind_.on_loop_device) return true;
    const ShellResult attached = RunShell("losetup -f --show " + scratch_ / "fs.img");
    if (attached.exit_code != 0 || attached.out.empty()) return false;
    device_ = attached.out.substr(0, attached.out.find('\n'));
    return true;
  }

  const FileSystemKind& kind_;
  ScratchDir scratch_;
  std::string device_;  // the loop device, when the driver wants one
  std::string unavailable_;
  bool mounted_ = false;
};
