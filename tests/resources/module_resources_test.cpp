// Finding the program's resources by name (any letter case) and by number.
#include "program_resource_bytes.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

TEST(ModuleResources, TemplateNamesMatchInAnyLetterCase) {
  // Each template is asked for in lower, upper and mixed case, and must come back with its number.
  const std::vector<std::pair<const char*, WORD>> names{
      {"main_dialog", 2},  {"MAIN_DIALOG", 2},  {"Main_Dialog", 2},
      {"about_dialog", 1}, {"ABOUT_DIALOG", 1}, {"About_Dialog", 1},
  };
  for (const auto& [name, id] : names) {
    const RESOURCE* resource = FindModuleResource(ProgramResources, name, RT_DIALOG);
    ASSERT_NE(resource, nullptr) << name;
    EXPECT_EQ(resource->id, id) << name;
    // Compares addresses: the lookup by name and the one by number must reach the same RESOURCE,
    // not merely equal ones.
    EXPECT_EQ(resource, FindModuleResource(ProgramResources, MAKEINTRESOURCE(id), RT_DIALOG)) << name;
  }
}

TEST(ModuleResources, ImagesAreFoundByNumber) {
  const RESOURCE* icon = FindModuleResource(ProgramResources, MAKEINTRESOURCE(601), RT_ICON);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->type, RT_ICON);
  const RESOURCE* bitmap = FindModuleResource(ProgramResources, MAKEINTRESOURCE(1501), RT_BITMAP);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->type, RT_BITMAP);
}

TEST(ModuleResources, WhatIsNotThereIsNotFound) {
  // Near misses: a name one character short or long, a name or number under the wrong type, and a
  // number no dialog has. The last two are the real images with their types exchanged.
  const std::vector<std::pair<LPCSTR, LPCSTR>> absent{
      {"Main_Dialo", RT_DIALOG},   {"Main_Dialog_", RT_DIALOG}, {"", RT_DIALOG},
      {"Main_Dialog", RT_BITMAP},  {MAKEINTRESOURCE(3), RT_DIALOG},
      {MAKEINTRESOURCE(601), RT_BITMAP}, {MAKEINTRESOURCE(1501), RT_ICON},
  };
  for (const auto& [name, type] : absent) EXPECT_EQ(FindModuleResource(ProgramResources, name, type), nullptr);
}
