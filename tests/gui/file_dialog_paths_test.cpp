#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

#include "gui/FileDialogPaths.h"

namespace tavo {
namespace {

TEST(FileDialogPaths, FiltersBecomeQtNameFilters) {
    EXPECT_EQ(NameFiltersOf("Chl Data Files (Chl*)|Chl*"), QStringList({"Chl Data Files (Chl*)"}));
    EXPECT_EQ(NameFiltersOf("cfg Files (*.cfg)|*.cfg"), QStringList({"cfg Files (*.cfg)"}));
    EXPECT_EQ(NameFiltersOf("Text|*.txt;*.prn|All|*.*"), QStringList({"Text (*.txt *.prn)", "All (*.*)"}));
    EXPECT_EQ(NameFiltersOf(""), QStringList({"All files (*)"}));
}

class ChosenFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_root.isValid());
        ASSERT_TRUE(QDir().mkpath(Native("home/drives/q/quarn/chl")));
        ASSERT_TRUE(QDir().mkpath(Native("elsewhere")));
    }
    QString Native(const QString& rest) const { return m_root.path() + "/" + rest; }
    PathMapper Mapper() const {
        const std::filesystem::path home = Native("home").toStdString();
        return PathMapper(home, home / "drives");
    }
    QTemporaryDir m_root;
};

TEST_F(ChosenFiles, ComeBackAsTheProgramWritesPaths) {
    const PathMapper mapper = Mapper();
    EXPECT_EQ(ProgramPathOf(mapper, Native("home/drives/q/quarn/chl/chl007")), "Q:\\quarn\\chl\\chl007");
    EXPECT_EQ(ProgramPathOf(mapper, Native("home/tavo.cfg")), "c:\\tavo\\tavo.cfg");
    EXPECT_EQ(ProgramPathOf(mapper, Native("elsewhere/x.cfg")), Native("elsewhere/x.cfg").toStdString());
}

TEST_F(ChosenFiles, TheDialogOpensInTheMappedFolderOrTheNearestOneThatExists) {
    const PathMapper mapper = Mapper();
    EXPECT_EQ(QDir(DialogFolder(mapper, "Q:\\quarn\\chl\\")), QDir(Native("home/drives/q/quarn/chl")));
    EXPECT_EQ(QDir(DialogFolder(mapper, "Q:\\quarn\\2008\\chl\\")), QDir(Native("home/drives/q/quarn")));
}

}  // namespace
}  // namespace tavo
