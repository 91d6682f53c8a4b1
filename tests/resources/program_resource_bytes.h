// The bytes of one of the program's own resources, and the colours its images use.
#pragma once

#include "windows/module_resources.h"

#include <array>
#include <cstdint>
#include <span>

inline std::span<const BYTE> ProgramResourceBytes(LPCSTR name, LPCSTR type) {
  const RESOURCE* resource = FindModuleResource(ProgramResources, name, type);
  if (resource == nullptr) return {};
  return {resource->data, resource->size};
}

// The standard 16-colour VGA palette as 0xRRGGBB, in index order.
inline constexpr std::array<std::uint32_t, 16> VGA_COLOURS{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// Opaque pixels as ReadBitmapDib and ReadIconDib give them.
namespace argb {
inline constexpr std::uint32_t BLACK = 0xFF000000;
inline constexpr std::uint32_t DARK_BLUE = 0xFF000080;
inline constexpr std::uint32_t TEAL = 0xFF008080;
inline constexpr std::uint32_t SILVER = 0xFFC0C0C0;
inline constexpr std::uint32_t GRAY = 0xFF808080;
inline constexpr std::uint32_t RED = 0xFFFF0000;
inline constexpr std::uint32_t CYAN = 0xFF00FFFF;
inline constexpr std::uint32_t WHITE = 0xFFFFFFFF;
}  // namespace argb
