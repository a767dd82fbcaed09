// The load, save and quick requests (menu, text window, "@MNF") open the page only when the
// menu would offer them: a page exists, saving is allowed and a snapshot was taken, slot 0
// exists for the quick load.
#include <gtest/gtest.h>

#include "core/system/QGameSystem.h"
#include "layers/LayerTestScene.h"
#include "layers/manager/QLayerBase.h"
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
    static std::string PageFile()
    {
        const std::string name = ":requests.qsv";
        if (g_ProxyFiles.Find(name) >= 0)
            return name;
        const std::int32_t file = g_ProxyFiles.AddFile(name);
        for (const char* line :
             {"$SVW=\"<64*48:000000>\",\"<64*48:000000>\",\"<64*48:000000>\",\"<64*48:000000>\"",
              "#SVG=0,0,20,20,20,0,2,-1,-1,-1,-1,-1", "#SVR=600,0,40,20,-1,-1,-1,-1,-1", "#SVL=10,30,120,80,2,2,0",
              "#SVP=0,0,32,24", "#SVS=0,0,110,70,-1,-1,-1,-1,-1,-1", "#SVF=0,0,10,-1", "#SVN=0,0,-1",
              "#SVD=0,0,8,-1,-1,-1", "#SVT=0,0,0,0", "$SVX=\"\",\"\"", "#SVU=0,0,-1"})
            g_ProxyFiles.AppendLine(file, line);
        for (int mode = 0; mode < 4; ++mode) {
            g_ProxyFiles.AppendLine(file, "#SVQ=200,100,-1,0,0,0,-1");
            g_ProxyFiles.AppendLine(file, "#SVO=10,60,80,30,-1,-1,-1,-1,-1,6");
            g_ProxyFiles.AppendLine(file, "#SVC=110,60,80,30,-1,-1,-1,-1,-1,4");
        }
        g_ProxyFiles.AppendLine(file, "#SVV=0,0,-1,-1");
        return name;
    }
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
        CRequestSystem system(m_Folder);
        ASSERT_TRUE(system.m_PageLoaded);
        system.SavingEnabled = c.savingEnabled;
        if (c.snapshot)
            system.SaveSlots.TakeSnapshot();
        std::filesystem::remove(m_Folder.Host("G.S00"));
        if (c.slotZero) {
            ASSERT_TRUE(system.SaveSlots.SaveSlot(0, {}));
        }
        system.ServeMenuCode(c.code);
        EXPECT_EQ(system.Layers->GetState() != QLayerBase::kIdle, c.opens);
    }
    // Without a usable page nothing opens, whatever is asked.
    CRequestSystem system(m_Folder);
    system.SaveSlots.TakeSnapshot();
    system.EnvPath.QsvPath.clear();
    for (int code : {kMenuRequestLoadPage, kMenuRequestSavePage, kMenuRequestQuickSave})
        system.ServeMenuCode(code);
    EXPECT_EQ(system.Layers->GetState(), QLayerBase::kIdle);
}

} // namespace
