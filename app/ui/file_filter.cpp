/*
 * Rewrites a '|'-separated filter list as Qt's, walking the parts two at a time; a null filter
 * gives an empty string.
 */
#include "ui/file_filter.h"

#include <QStringList>

QString QtFileFilter(const wchar_t* filter) {
  if (!filter) {
    return {};
  }
  const QStringList parts = QString::fromWCharArray(filter).split(u'|');
  QStringList entries;
  // The i + 1 bound leaves out a last description that has no patterns part after it.
  for (qsizetype i = 0; i + 1 < parts.size() && !parts[i].isEmpty() && !parts[i + 1].isEmpty();
       i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(u';')) {
      const QString trimmed = pattern.trimmed();
      if (!trimmed.isEmpty()) {
        patterns.append(trimmed == u"*.*" ? QStringLiteral("*") : trimmed);
      }
    }
    if (!patterns.isEmpty()) {
      entries.append(parts[i] + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
  }
  return entries.join(QStringLiteral(";;"));
}
