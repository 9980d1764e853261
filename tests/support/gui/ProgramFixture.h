#pragma once
// The whole program on a fresh data folder, started as its main() starts it but
// without the splash time, with message boxes and dialogs answered by the test's
// scripts; and a cook's hands on its windows: each action goes through the named
// controls a user would use.

#include <QSizeF>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/Twips.h"
#include "shell/Program.h"
#include "support/temp_dir.h"

class QDialog;

namespace quillamet::testing {

class ProgramFixture {
public:
    ProgramFixture();
    ~ProgramFixture();

    const std::filesystem::path& folder() const { return m_data.path(); }
    // Where this program keeps its settings: a folder of the test's own, never the
    // user's config folder. It lasts as long as the fixture, over restarts.
    std::filesystem::path settingsFile() const { return m_config.path() / "quillamet" / "quillamet.conf"; }
    std::string fileBytes(const char* name) const;

    // Starts the program; false when it did not show its main window. With the
    // bundled foods, the program finds the food table that comes with it (the
    // repository's resources/usda) as an installed one finds its own.
    bool start(bool withBundledFoods = false);
    void stop();
    shell::Program& program() { return *m_program; }
    bool running() const { return m_program != nullptr; }

    // The main command bar's tool of that name.
    void tool(const char* name);

    // The analyser.
    void chooseIngredient(const std::string& name);  // through the open list and Enter
    void setQuantity(int whole, int fractionStep);    // spinner steps, Fractions mode
    void chooseMeasure(const QString& measure);
    void pressAdd();
    void setRecipeName(const QString& name);
    void setDirections(const QString& text);
    void setServingsPosition(int position);
    void pressOk();
    void analyserTool(const char* name);  // Start, Save, Heading, Help
    void clickRecipeLine(int row);         // opens the line dialog

    // The viewer.
    bool chooseRecipe(const std::string& name);
    void viewerTool(const char* name);  // Delete, Edit, Print

    // The browser.
    bool chooseInBrowser(const std::string& name);
    void browserTool(const char* name);  // Delete, Edit

private:
    TempDir m_data;
    TempDir m_helpFolder;
    TempDir m_config;
    platform::ScopedScreenSize m_screen{QSizeF(12000, 9000)};
    std::unique_ptr<shell::Program> m_program;
};

}  // namespace quillamet::testing
