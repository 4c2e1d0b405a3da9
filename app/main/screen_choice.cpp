/*
 * Settles the screen size from the first source present: a command line argument, then the
 * setting, then the display's size. ChooseScreen walks the sources, and Parsed turns the text of
 * the first two into a size or an error naming its source. A wrong text ends the search with that
 * error, so a later source never hides it.
 */
#include "main/screen_choice.h"

#include "geo_env_setting.h"
#include "ui/screen_metrics.h"

namespace {

const QString kOption = QStringLiteral("--screen");
constexpr const char* kSetting = "OMBRIX_SCREEN";

ScreenChoice Parsed(const QString& text, const std::string& source) {
  if (const std::optional<QSize> size = ParseScreenSize(text)) return {*size, {}};
  return {{}, source + " must be 240x320 or 480x640, not \"" + text.toStdString() + "\""};
}

}  // namespace

std::optional<QSize> ParseScreenSize(const QString& text) {
  // Comparing with the rendered text makes the match exact: "240X320" or " 240x320" gives none.
  for (const QSize& size : {kNormalScreenSize, kHiResScreenSize})
    if (text == QStringLiteral("%1x%2").arg(size.width()).arg(size.height())) return size;
  return std::nullopt;
}

ScreenChoice ChooseScreen(const QStringList& arguments, QSize display) {
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == kOption) {
      if (i + 1 == arguments.size()) return {{}, "--screen needs a size: 240x320 or 480x640"};
      return Parsed(arguments[i + 1], "--screen");
    }
    if (argument.startsWith(kOption + QLatin1Char('=')))
      return Parsed(argument.mid(kOption.size() + 1), "--screen");
    return {{}, "unknown argument \"" + argument.toStdString() + "\"; the only one is --screen"};
  }
  const std::string setting = Geo_GetEnvSetting(kSetting);
  if (!setting.empty()) return Parsed(QString::fromStdString(setting), kSetting);
  // Both sides must fit: an 800x480 display gets 240x320, since 480 is below 640.
  const bool fits =
      display.width() >= kHiResScreenSize.width() && display.height() >= kHiResScreenSize.height();
  return {fits ? kHiResScreenSize : kNormalScreenSize, {}};
}
