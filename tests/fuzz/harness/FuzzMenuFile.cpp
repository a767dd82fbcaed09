// The menu definition: the image is "Game.qmn" of a scratch folder, read by QQmnFile and built
// into a menu band that turns every title and item text into the host's text as the real band
// does; then every item number is enabled, greyed and checked.
#include <cstdint>
#include <string>
#include <vector>

#include "core/menu/QQmnFile.h"
#include "harness/FuzzSupport.h"
#include "platform/menu/MenuBand.h"
#include "platform/menu/MenuText.h"

namespace {

class ConvertingBand : public IMenuBand {
public:
    void SetMenus(const std::vector<QMenuBandMenu>& menus) override
    {
        for (const QMenuBandMenu& menu : menus) {
            MenuTextToUtf8(menu.title);
            for (const QMenuBandItem& item : menu.items)
                MenuTextToUtf8(item.text);
        }
    }
    void EnableCommand(int, bool) override {}
    void CheckCommand(int, bool) override {}
    int GetHeight() const override { return 20; }
    bool Prepare(bool) override { return false; }
    void Draw() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QuietFuzzReports();
    if (!WriteFuzzFile("Game.qmn", {data, size}))
        return 0;
    QQmnFile menu;
    menu.Load(FuzzEngineFolder() + "\\Game.qmn");
    ConvertingBand band;
    menu.BuildMenuBar(&band);
    for (int n = -1; n <= 100; ++n) {
        menu.EnableItem(n, n % 2 == 0);
        menu.CheckItem(n, n % 3 == 0);
        menu.IsEnabled(n);
        menu.IsChecked(n);
    }
    menu.BuildMenuBar(nullptr);
    return 0;
}
