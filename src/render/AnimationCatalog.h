#pragma once

#include "render/PreviewItem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace cross {

class IniDocument;

// The animations a display family offers, by number, with their colour flags
// and names in catalog order.
struct AnimationCatalog {
    QList<int> numbers;
    QList<int> colorFlags;
    QStringList names;
};

// The name of catalog position p (from 1) when nothing else names it, as the
// animation naming window shows it: "Animation 3".
QString DefaultAnimationName(int position);

// Comma-separated integers; blanks and empty entries are skipped.
QList<int> parseNumberList(const QString& text);

// From section `AnimationList`: family above 1 -> SpecilList + LDList; with an
// FP display among the chosen -> GBList; else SpecilList + GBList. Names come
// from the language file `translations` (section `Translations`); a position
// the file does not name gets its default name rather than none.
AnimationCatalog GetAnimationList(const IniDocument& settings, int lgb_hdid, bool lFPIsExist,
                                  const QString& language, const IniDocument& translations);

// The start-up catalog from section `Animination`: every entry after the first
// whose value ends in "1" gives the number from the key's tenth character.
// The colour flags are those of `ColorList` already, which no family changes,
// so the colour option works before any display is chosen.
AnimationCatalog startupAnimationCatalog(const IniDocument& settings);

// The catalog of the run from the data folder's settings and language file:
// the family's lists once the displays' family is known, the start-up
// catalog before.
AnimationCatalog CurrentAnimationCatalog(std::optional<int> family, bool fpExists);

// Index into ColorFlags for animation number n under a LanguageIndex.
int ColourIndex(int n, int languageIndex);

// Whether the colour choice is offered for animation number n: ColorFlags at
// ColourIndex(n) - 1 is non-zero.
bool colourChoiceOffered(const AnimationCatalog& catalog, int n, int languageIndex);

// Relative path (forward slashes, as stored: ".swf") of catalog animation
// number n; empty when no file applies. `colourChoice` "0" -> "video", else
// "video2G".
QString AnimationFilePath(bool staticChoice, int animationNumber, const QString& colourChoice,
                          const QString& language, const QString& languageAni);

// The same for catalog position p (from 1), with the language and the
// language-specific list read from the settings file; empty when the
// position is outside the catalog.
QString AnimationFilePath(bool staticChoice, const AnimationCatalog& catalog, int position,
                          const QString& colourChoice, const IniDocument& settings);

// Files of the date, time, temperature and cross-arm animations.
QString dateAnimationFile(int sizeCode, bool staticChoice, int entryMode);
QString timeAnimationFile(int sizeCode, bool staticChoice, int entryMode);
QString temperatureAnimationFile(int sizeCode, bool staticChoice, int entryMode, int infoColor,
                                 bool inverse);
// `inverseVariant` picks "CROSS2" (the inverse option's arm files).
QString crossArmFile(int infoColor, bool inverseVariant = false);

// The file the animation player shows for a preview item played from a file:
// a catalog animation (its position in the start-up catalog of the
// settings, its static and colour choices) or a temperature item. Empty for
// other items and positions outside the catalog.
QString previewAnimationFile(const PreviewItem& item, const IniDocument& settings, bool inverse);

// The ".swf" name of a stored path becomes the lower-cased ".gif" file; under
// `root`, each component is matched without regard to case when the exact
// lower-case path does not exist. Empty when nothing matches.
QString resolveMovieFile(const QString& root, const QString& relative);

} // namespace cross
