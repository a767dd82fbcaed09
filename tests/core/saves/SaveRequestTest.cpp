// The load, save and quick requests (menu, text window, "@MNF") open the page only when the
// menu would offer them: a page exists, saving is allowed and a snapshot was taken, slot 0
// exists for the quick load.
#include <gtest/gtest.h>

#include "core/system/QGameSystem.h"
#include "layers/LayerTestScene.h"
#include "layers/manager/QLayerBase.h"
#include "core/saves/InMemorySavePage.h"
#include "script/proxy/QProxyFiles.h"
#include "support/TempFolder.h"
#include "text/contents/TextContentMakers.h"

namespace {

class CRequestSystem : public QGameSystem {
public:
    explicit CRequestSystem(const CTempFolder& folder)
    {
        EnvPath.UserPrefix = folder.Engine("G.");
        EnvPath.QsvPath = PageFile();
        Layers = std::make_unique<QLayerBase>();
        Layers->ResizeSurfaces();
        m_PageLoaded = Layers->LoadSystemLayer(EnvPath.QsvPath);
    }
    using QGameSystem::ServeMenuCode;
    bool m_PageLoaded = false;

private:
    static std::string PageFile() { return InMemorySavePage(":requests.qsv", 4); }
};

class SaveRequestTest : public LayerScene {
protected:
    void SetUp() override
    {
        LayerScene::SetUp();
        RegisterTextContentMakers();
    }
    CTempFolder m_Folder;
};

TEST_F(SaveRequestTest, RequestsOpenThePageOnlyWhereTheMenuWouldOfferThem)
{
    struct Case {
        const char* what;
        int code;
        bool snapshot;
        bool savingEnabled;
        bool slotZero;
        bool opens;
    };
    const Case cases[] = {
        {"load page", kMenuRequestLoadPage, false, false, false, true},
        {"save page before any save point", kMenuRequestSavePage, false, true, false, false},
        {"save page while saving is off", kMenuRequestSavePage, true, false, false, false},
        {"save page", kMenuRequestSavePage, true, true, false, true},
        {"quick save before any save point", kMenuRequestQuickSave, false, true, false, false},
        {"quick save", kMenuRequestQuickSave, true, true, false, true},
        {"quick load without slot 0", kMenuRequestQuickLoad, true, true, false, false},
        {"quick load", kMenuRequestQuickLoad, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh system, so a page opened by one request cannot carry its layer
        // state into the next case.
        CRequestSystem system(m_Folder);
        // Asserting the page loaded first keeps a missing page from passing as a refused request.
        ASSERT_TRUE(system.m_PageLoaded);
        system.SavingEnabled = c.savingEnabled;
        if (c.snapshot)
            system.SaveSlots.TakeSnapshot();
        // All cases share one temporary folder, so slot 0 is removed here; a slot saved by an
        // earlier case must not make a quick load open where the case expects none.
        std::filesystem::remove(m_Folder.Host("G.S00"));
        if (c.slotZero) {
            // An empty header is what slot 0 takes; the slot exists only in the cases that ask for
            // it.
            ASSERT_TRUE(system.SaveSlots.SaveSlot(0, {}));
        }
        system.ServeMenuCode(c.code);
        // Any layer state other than kIdle counts as the page having opened.
        EXPECT_EQ(system.Layers->GetState() != QLayerBase::kIdle, c.opens);
    }
    // Without a usable page nothing opens, whatever is asked.
    CRequestSystem system(m_Folder);
    // The snapshot is taken and saving keeps its default, so only the cleared page path can
    // explain staying idle.
    system.SaveSlots.TakeSnapshot();
    system.EnvPath.QsvPath.clear();
    // The three requests are served one after another on the same system; the state is checked
    // once, after all of them.
    for (int code : {kMenuRequestLoadPage, kMenuRequestSavePage, kMenuRequestQuickSave})
        system.ServeMenuCode(code);
    EXPECT_EQ(system.Layers->GetState(), QLayerBase::kIdle);
}

} // namespace
