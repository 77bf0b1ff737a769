// drimo-worksheet run as a teacher's shell runs it, in a temporary folder,
// without a display: its exit code, its output and the files it leaves.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <string>

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

class CommandTest : public ::testing::Test {
 protected:
  CommandTest() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    env.insert("W", DRIMO_WORKSHEET_EXE);
  }

  // Runs the program in the temporary folder, without a display and without
  // a platform chosen, as over SSH.
  Outcome run(const QStringList& args) { return execute(DRIMO_WORKSHEET_EXE, args); }
  // Runs a shell script there, with the program as "$W".
  Outcome runShell(const QString& script) { return execute("/bin/sh", {"-c", script}); }

  Outcome execute(const QString& program, const QStringList& args) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.path());
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(60000));
    Outcome r;
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput().toStdString();
    r.err = process.readAllStandardError().toStdString();
    return r;
  }

  QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

  QByteArray read(const QString& name) const {
    QFile file(dir.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  // Pages of a PDF as Qt writes it: one page object each.
  int pagesOf(const QString& name) const {
    return static_cast<int>(
        QString::fromLatin1(read(name)).count(QRegularExpression("/Type /Page\\b")));
  }

  QTemporaryDir dir;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};
