#pragma once
// Pictures of what the tests drew, for people to look at: saved as
// <name>.png in the folder OMBRIX_UI_PICTURES names, and nowhere when it
// is unset.

#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QProcessEnvironment>

inline void SaveUiPicture(const QImage& picture, const QString& name) {
  const QString folder = QProcessEnvironment::systemEnvironment().value("OMBRIX_UI_PICTURES");
  if (folder.isEmpty()) return;
  QDir().mkpath(folder);
  EXPECT_TRUE(picture.save(QDir(folder).filePath(name + ".png")));
}
