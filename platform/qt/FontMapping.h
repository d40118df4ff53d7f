#pragma once
// Font values at the Qt edge: a LOGFONT record becomes a QFont and back.
//
// Windows face names are mapped to the CJK faces installed here (Noto Serif
// CJK for the Song, Fangsong, Kai and Ming faces; Noto Sans CJK for the Hei
// and YaHei faces and the Windows dialog faces); any other name goes to
// fontconfig as it is, which finds the nearest installed face.
//
// Heights: a negative LOGFONT height is the character (em) height in pixels
// and becomes the QFont's pixel size exactly. A positive height is a cell
// height (ascent plus descent); it is scaled by the mapped face's own em to
// cell ratio, measured once per call, so a 20-pixel cell of Noto CJK (cell
// about 1.45 em) gives a 14-pixel font. Height 0 takes the default GUI
// font's size. Width, escapement and orientation have no QFont counterpart
// and are not mapped.

#include <QFont>
#include <QString>

#include "runtime/core/LogFont.h"

namespace tsx {

// The screen's vertical resolution in pixels per inch: the primary screen's
// logical DPI, 96 without a screen.
int ScreenDpiY();

// What an empty font value shows: a CJK sans face at 9 points.
QFont DefaultGuiFont();

// The installed family that stands for a Windows face name (the name itself
// when it is not in the table). Names compare without regard to ASCII case.
QString InstalledFamilyFor(const QString& windows_face);

QFont ToQFont(const LogFont& font);
// An empty or damaged value gives the default GUI font.
QFont ToQFont(BytesView font);

// The record for a QFont: its family as the face (the default face when it
// does not fit in 31 bytes of GBK), its size as a character height at `dpi`.
LogFont FromQFont(const QFont& font, int dpi);

}  // namespace tsx
