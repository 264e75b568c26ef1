#include "canvas/painting/FontMapper.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

namespace canvas {
namespace {

// The family whose face Qt shows for a name, found Qt's own way.
QString FamilyQtShows(const QString& name) { return QFontInfo(QFont(name)).family(); }

// For a family Qt has, and for names it has not (the drawing's default
// font, the families of another desktop's documents, aliases the font
// configuration maps, generic names, a name nothing matches), the family
// the mapper names shows the face that Qt shows for the name itself.
TEST(FontMapperTest, ShowsTheFaceQtShowsForTheName) {
  const QStringList installed = QFontDatabase::families();
  ASSERT_FALSE(installed.isEmpty());
  const QStringList names = {installed.first(), "Arial",      "MS Sans Serif", "Times New Roman",    "Courier New",
                             "Helvetica",       "sans-serif", "monospace",     "No Such Family 8271"};
  for (const QString& name : names) {
    EXPECT_EQ(FamilyQtShows(FontMapper::InstalledFamily(name)), FamilyQtShows(name)) << name.toStdString();
  }
}

// Names of another desktop's fonts, which drawings ask for and no font here
// bears (the drawing's default "Arial" among them), map to an installed
// family, which Qt finds without falling back.
TEST(FontMapperTest, MapsANameQtLacksToAnInstalledFamily) {
  for (const QString name : {"Arial", "MS Sans Serif"}) {
    const QString mapped = FontMapper::InstalledFamily(name);
    // Qt names a family that several foundries make with its foundry.
    EXPECT_TRUE(FamilyQtShows(mapped).startsWith(mapped, Qt::CaseInsensitive))
        << name.toStdString() << " mapped to " << mapped.toStdString();
  }
}

// A family Qt has keeps the spelling it was asked in.
TEST(FontMapperTest, AnInstalledFamilyStandsForItself) {
  const QString family = QFontDatabase::families().value(0);
  ASSERT_FALSE(family.isEmpty());
  EXPECT_EQ(FontMapper::InstalledFamily(family.toUpper()), family.toUpper());
}

} // namespace
} // namespace canvas
