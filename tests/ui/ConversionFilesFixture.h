// A main window fixture with a temporary directory for the files a test
// converts, and ways to write, read and list them there.
#pragma once

#include "MainWindowFixture.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class ConversionFilesFixture : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    ASSERT_TRUE(directory.isValid());
  }

  // The path of `name` in the directory (an absolute `name` stays as it is).
  QString PathOf(const QString& name) const { return QDir(directory.path()).filePath(name); }
  void Write(const QString& name, const QByteArray& bytes) const {
    QFile file(PathOf(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
  }
  // The file's bytes, or "<missing>" when it cannot be read.
  QByteArray Read(const QString& name) const {
    QFile file(PathOf(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
  }
  // The names of the files in the directory, FIFOs included, sorted by name.
  QStringList Files() const { return QDir(directory.path()).entryList(QDir::Files | QDir::System, QDir::Name); }

  QTemporaryDir directory;
};
