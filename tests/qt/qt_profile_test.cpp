/*
 * Checks that settings written through one QtProfile can be read through another, with numbers,
 * Big5 text and raw bytes intact, and that missing or unparsable values give the caller's default.
 * TestApp() comes first because it points the settings folder at a temporary one. Both tests share
 * the same store, so they use different section names.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

#include "qt/qt_profile.h"
#include "qt_test_app.h"

namespace {

TEST(QtProfile, ValuesSurviveANewInstanceInTheUsersConfigFolder) {
    TestApp();
    {
        QtProfile profile;
        // Fatal, so that nothing is written if the profile lies outside the temporary folder.
        ASSERT_TRUE(profile.fileName().startsWith(TestConfigHome())) << profile.fileName().toStdString();
        EXPECT_TRUE(profile.fileName().endsWith(QStringLiteral("Plexa Ladder/KM-5840Ladder.conf")))
            << profile.fileName().toStdString();
        profile.writeInt("Settings", "Port", 7);
        profile.writeInt("Settings", "Negative", -32768);
        profile.writeString("Settings", "Name", "BIT\xA1\x47");
        // The same key in another section must not replace the 7 written above.
        profile.writeString("Other", "Port", "COM2");
        // Bytes that are no Big5 text come back as they went in.
        profile.writeString("Other", "Raw", std::string("\xFF\x01\x80", 3));
    }
    // The first profile is destroyed by now, so the values have to outlive the object that wrote
    // them.
    QtProfile again;
    EXPECT_EQ(again.readInt("Settings", "Port", 0), 7);
    EXPECT_EQ(again.readInt("Settings", "Negative", 0), -32768);
    EXPECT_EQ(again.readString("Settings", "Name", ""), "BIT\xA1\x47");
    EXPECT_EQ(again.readString("Other", "Port", ""), "COM2");
    EXPECT_EQ(again.readString("Other", "Raw", ""), std::string("\xFF\x01\x80", 3));
    EXPECT_TRUE(again.contains("Settings", "Port"));
    EXPECT_FALSE(again.contains("Settings", "Missing"));
    EXPECT_FALSE(again.contains("Missing", "Port"));
    EXPECT_EQ(again.readInt("Settings", "Missing", 11), 11);
    EXPECT_EQ(again.readString("Missing", "Port", "dflt"), "dflt");

    // Stored as "section/key" with readable text.
    QSettings raw(QStringLiteral("Plexa Ladder"), QStringLiteral("KM-5840Ladder"));
    EXPECT_EQ(raw.value(QStringLiteral("Settings/Port")).toInt(), 7);
    EXPECT_EQ(raw.value(QStringLiteral("Settings/Name")).toString(), QStringLiteral("BIT\uFF1A"));
}

TEST(QtProfile, NumbersAreReadFromTextAndBadTextGivesTheDefault) {
    TestApp();
    QtProfile profile;
    profile.writeString("Numbers", "Text", "42");
    profile.writeString("Numbers", "Bad", "4x2");
    EXPECT_EQ(profile.readInt("Numbers", "Text", 0), 42);
    // "4x2" is refused as a whole and gives -1; its leading 4 is not taken as the number.
    EXPECT_EQ(profile.readInt("Numbers", "Bad", -1), -1);
    profile.writeInt("Numbers", "Text", 5);  // overwrites
    EXPECT_EQ(profile.readString("Numbers", "Text", ""), "5");
}

}  // namespace
