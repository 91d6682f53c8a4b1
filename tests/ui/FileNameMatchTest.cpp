// Names are matched to files without regard to letter case, component by
// component; what matches nothing, or several entries and none exactly,
// stays as it stands.
#include "conversion/FileNameMatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class FileNameMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(directory.isValid());
    for (const char* name : {"x/ReadMe.txt", "x/Sub/Data.bin", "Twins/a.txt", "Twins/A.txt", "Straße/Über.txt"}) {
      const QString path = QString::fromStdString(root() + "/" + name);
      QDir().mkpath(QFileInfo(path).path());
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
  }
  std::string root() const { return directory.path().toStdString(); }

  QTemporaryDir directory;
};

TEST_F(FileNameMatchTest, MatchesEachComponentWithoutRegardToCase) {
  struct Case {
    std::string name, expected;
  } cases[] = {
      {"/X/README.TXT", "/x/ReadMe.txt"},
      {"/x/ReadMe.txt", "/x/ReadMe.txt"},
      {"/X/SUB/DATA.BIN", "/x/Sub/Data.bin"},
      {"/X/NEW.TXT", "/x/NEW.TXT"},                 // a new file keeps the name as given
      {"/X/NOSUCH/README.TXT", "/x/NOSUCH/README.TXT"},
      {"/TWINS/A.txt", "/Twins/A.txt"},             // an exact match wins
      {"/TWINS/a.TXT", "/Twins/a.TXT"},             // two matches, none exact: as it stands
      {"/STRASSE/ÜBER.TXT", "/STRASSE/ÜBER.TXT"},   // no entry folds to this
      {"/STRAßE/ÜBER.TXT", "/Straße/Über.txt"},
      {"/STRAẞE/ÜBER.TXT", "/Straße/Über.txt"},     // the one-letter capital of ß
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MatchFileName(root() + c.name), root() + c.expected);
  }
}

TEST_F(FileNameMatchTest, RelativeNamesAreMatchedFromTheCurrentDirectory) {
  const QString start = QDir::currentPath();
  QDir::setCurrent(directory.path());
  EXPECT_EQ(MatchFileName("X/README.TXT"), "x/ReadMe.txt");
  EXPECT_EQ(MatchFileName("./X/../X/README.TXT"), "./x/../x/ReadMe.txt");
  EXPECT_EQ(MatchFileName(""), "");
  QDir::setCurrent(start);
}

// A path chosen in the file dialog names its file exactly while the field
// still holds it; an edited name is matched.
TEST_F(FileNameMatchTest, AChosenPathIsTakenAsItIs) {
  const std::string chosen = root() + "/x/readme.txt";
  EXPECT_EQ(FileForFieldName(chosen, chosen), chosen);
  EXPECT_EQ(FileForFieldName(root() + "/x/README.txt", chosen), root() + "/x/ReadMe.txt");
  EXPECT_EQ(FileForFieldName(root() + "/X/README.TXT", ""), root() + "/x/ReadMe.txt");
}

}  // namespace
