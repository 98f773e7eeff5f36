// Assets by path: one shared instance per path, data assets read through their fields, and one
// error naming the file for whatever cannot be loaded.
#include <gtest/gtest.h>

#include <fstream>

#include "SceneFixture.h"

using namespace Engine;
using namespace SceneTesting;

namespace {

// The fixture writes small note and data files into a temporary folder and loads them by path
// through an AssetDatabase. Notes go through a loader registered for .txt, while FootstepTable is
// filled from JSON by its fields. A successful load gives a shared instance, and a failed one
// gives an empty reference and one logged line that starts with the path.
struct Note : Asset {
    std::string text;
};

class AssetDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes(components, assets);
        assets.RegisterLoader<Note>(".txt", [](const AssetSource& s) -> std::shared_ptr<Note> {
            std::ifstream in(s.file);
            auto note = std::make_shared<Note>();
            std::getline(in, note->text);
            // The loader only gives the reason. The database turns the exception into an error
            // line and puts the path in front, as the cases below expect.
            if (note->text.empty()) throw AssetError("the note is empty");
            return note;
        });
        Write("Notes/Empty.txt", "");
        Write("Notes/Hello.txt", "hello");
        Write("Data/Odd.json", R"({"walkTimer": 1, "surfaces": [{"name": "Ice", "grip": 0}]})");
        // These two files name each other as fallback, so loading either one leads back to itself.
        Write("Data/Loop.json", R"({"fallback": "Data/Loop2.json"})");
        Write("Data/Loop2.json", R"({"fallback": "Data/Loop.json"})");
    }
    void Write(const std::string& path, const std::string& text) {
        // A file stream does not create missing folders, so the parent has to exist first.
        std::filesystem::create_directories((folder.Path() / path).parent_path());
        std::ofstream(folder.Path() / path) << text;
    }

    // Members are built in the order they are declared, and assets takes its root from folder, so
    // folder must stay above it.
    Testing::TempFolder folder;
    AssetDatabase assets{folder.Path()};
    ComponentRegistry components;
};

TEST_F(AssetDatabaseTest, OnePathGivesOneSharedInstance) {
    AssetRef<Note> a = assets.Load<Note>("Notes/Hello.txt");
    // The extra "./" is dropped before the lookup, so both spellings lead to one instance with the
    // plain path.
    AssetRef<Note> b = assets.Load<Note>("Notes/./Hello.txt");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.Get(), b.Get());
    EXPECT_EQ(a->text, "hello");
    EXPECT_EQ(a->path, "Notes/Hello.txt");
    EXPECT_TRUE(assets.IsLoaded("Notes/Hello.txt"));
}

TEST_F(AssetDatabaseTest, DataAssetKeepsDefaultsWhereTheFileIsSilent) {
    AssetDatabase fixtures(VIGIL_SCENE_FIXTURES);
    // This is a second database with its own root, so it needs its own registration of the type.
    fixtures.RegisterDataAsset<FootstepTable>();
    AssetRef<FootstepTable> grass = fixtures.Load<FootstepTable>("Data/Grass.json");
    ASSERT_TRUE(grass);
    EXPECT_EQ(grass->walkTimer, 0.4f);
    ASSERT_EQ(grass->surfaces.size(), 2u);
    EXPECT_EQ(grass->surfaces[0].volume, 0.8f);
    // The second surface ends up with the default volume of 1, while the first has 0.8 from the
    // file.
    EXPECT_EQ(grass->surfaces[1].volume, 1);
}

TEST_F(AssetDatabaseTest, WhatCannotBeLoadedGivesOneErrorNamingTheFile) {
    // The note is loaded beforehand so that the third case asks for an asset already held as
    // another type.
    ASSERT_TRUE(assets.Load<Note>("Notes/Hello.txt"));
    struct Case {
        const char* path;
        bool asNote;
        const char* error;
    };
    // Errors from nested assets are chained, outermost first. Loop.json names Loop2.json in its
    // fallback, which names Loop.json again, and there the load stops instead of going round
    // forever.
    const Case cases[] = {
        {"Notes/Missing.txt", true, "Notes/Missing.txt: no such file"},
        {"Notes/Empty.txt", true, "Notes/Empty.txt: the note is empty"},
        {"Notes/Hello.txt", false, "Notes/Hello.txt: is a (anonymous namespace)::Note, not a SceneTesting::FootstepTable"},
        {"Notes/Hello.xyz", true, "Notes/Hello.xyz: no loader reads this kind of file as a (anonymous namespace)::Note"},
        {"../Outside.txt", true, "../Outside.txt: not a path inside the assets folder"},
        {"Data/Odd.json", false, "Data/Odd.json: surfaces[0].grip: unknown field"},
        {"Data/Loop.json", false,
         "Data/Loop.json: fallback: Data/Loop2.json: fallback: Data/Loop.json: names itself through the assets it names"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const bool loaded = c.asNote ? static_cast<bool>(assets.Load<Note>(c.path))
                                     : static_cast<bool>(assets.Load<FootstepTable>(c.path));
        EXPECT_FALSE(loaded) << c.path;
        // This has to be an ASSERT, because the next line reads the first entry and there may be
        // none.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.path;
        EXPECT_EQ(log.Entries()[0].text, c.error);
    }
}

}  // namespace
