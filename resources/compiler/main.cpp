// The resource compiler: reads the resource script and its pixel grids, and
// writes the C++ source that links the binary resources into the program, and
// each exported image as a .ico or .bmp file.
//
//   resource_compiler SCRIPT OUTPUT_SOURCE OUTPUT_FOLDER

#include "dib_writer.h"
#include "pixel_grid.h"
#include "resource_script.h"
#include "resource_source.h"
#include "source_error.h"

#include <fstream>
#include <iostream>
#include <span>

namespace {

constexpr int LARGEST_ICON_SIDE = 256;  // what an icon file's directory can state

void WriteFile(const std::filesystem::path& file, std::span<const char> content) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

void WriteFile(const std::filesystem::path& file, const std::vector<BYTE>& bytes) {
  WriteFile(file, std::span(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

IndexedImage ReadIconGrid(const ImageResource& icon) {
  IndexedImage image = ReadPixelGrid(icon.grid);
  if (image.width > LARGEST_ICON_SIDE || image.height > LARGEST_ICON_SIDE)
    throw SourceError(icon.grid, 0, "an icon is at most 256 pixels on a side");
  return image;
}

// Compiles every resource; writes the exported image files on the way.
std::vector<CompiledResource> Compile(const ResourceScript& script, const std::filesystem::path& outputFolder) {
  std::vector<CompiledResource> compiled;
  for (const DialogResource& dialog : script.dialogs)
    compiled.push_back({ResourceKind::Dialog, dialog.id, WriteDialogTemplate(dialog.dialog)});
  for (const ImageResource& icon : script.icons) {
    IndexedImage image = ReadIconGrid(icon);
    compiled.push_back({ResourceKind::Icon, icon.id, IconDib(image)});
    if (!icon.exportFile.empty()) WriteFile(outputFolder / icon.exportFile, IcoFile(image));
  }
  for (const ImageResource& bitmap : script.bitmaps) {
    IndexedImage image = ReadPixelGrid(bitmap.grid);
    compiled.push_back({ResourceKind::Bitmap, bitmap.id, BitmapDib(image)});
    if (!bitmap.exportFile.empty()) WriteFile(outputFolder / bitmap.exportFile, BmpFile(image));
  }
  return compiled;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: resource_compiler SCRIPT OUTPUT_SOURCE OUTPUT_FOLDER\n";
    return 64;
  }
  try {
    std::filesystem::path scriptFile = argv[1];
    ResourceScript script = ReadResourceScript(scriptFile);
    std::vector<CompiledResource> compiled = Compile(script, argv[3]);
    std::string source = ResourceSource(compiled, script.names, scriptFile.filename().string());
    WriteFile(argv[2], std::span(source.data(), source.size()));
  } catch (const std::exception& error) {
    std::cerr << "resource_compiler: " << error.what() << '\n';
    return 1;
  }
  return 0;
}
