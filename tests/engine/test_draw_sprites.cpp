// Textures, sprites, sprite frames and sheets: sizes, caches, purges and missing files.
#include "draw_test_util.h"

USING_NS_CC;

namespace {
// Colours of the sheet's regions; probes and fixtures use them to tell frames apart.
const Rgba kRed = {255, 0, 0, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};

// Sheet of 64 x 32: "tower.png" is the left 32 x 32 (red); "arrow.png" is 32 wide and
// 16 tall, stored turned at (32, 0) as 16 x 32 whose top half is green, bottom blue;
// "trimmed.png" is a 10 x 10 corner of the red square with a 20 x 20 source size.
const char* kSheetFormat2 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\"><dict>\n"
    " <key>frames</key><dict>\n"
    "  <key>tower.png</key><dict>\n"
    "   <key>frame</key><string>{{0,0},{32,32}}</string>\n"
    "   <key>offset</key><string>{0,0}</string>\n"
    "   <key>rotated</key><false/>\n"
    "   <key>sourceColorRect</key><string>{{0,0},{32,32}}</string>\n"
    "   <key>sourceSize</key><string>{32,32}</string>\n"
    "  </dict>\n"
    "  <key>arrow.png</key><dict>\n"
    "   <key>frame</key><string>{{32,0},{32,16}}</string>\n"
    "   <key>offset</key><string>{0,0}</string>\n"
    "   <key>rotated</key><true/>\n"
    "   <key>sourceSize</key><string>{32,16}</string>\n"
    "  </dict>\n"
    "  <key>trimmed.png</key><dict>\n"
    "   <key>frame</key><string>{{0,0},{10,10}}</string>\n"
    "   <key>offset</key><string>{-5,5}</string>\n"
    "   <key>rotated</key><false/>\n"
    "   <key>sourceSize</key><string>{20,20}</string>\n"
    "  </dict>\n"
    " </dict>\n"
    " <key>metadata</key><dict>\n"
    "  <key>format</key><integer>2</integer>\n"
    "  <key>realTextureFileName</key><string>sheet.png</string>\n"
    "  <key>size</key><string>{64,32}</string>\n"
    "  <key>textureFileName</key><string>sheet.png</string>\n"
    " </dict>\n"
    "</dict></plist>\n";

// The same kind of entries in the keys of format 3.
const char* kSheetFormat3 =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<plist version=\"1.0\"><dict>\n"
    " <key>frames</key><dict>\n"
    "  <key>PSun23.png</key><dict>\n"
    "   <key>aliases</key><array/>\n"
    "   <key>spriteOffset</key><string>{1,-2}</string>\n"
    "   <key>spriteSize</key><string>{16,16}</string>\n"
    "   <key>spriteSourceSize</key><string>{20,24}</string>\n"
    "   <key>textureRect</key><string>{{8,8},{16,16}}</string>\n"
    "   <key>textureRotated</key><true/>\n"
    "  </dict>\n"
    " </dict>\n"
    " <key>metadata</key><dict>\n"
    "  <key>format</key><integer>3</integer>\n"
    "  <key>textureFileName</key><string>other.png</string>\n"
    " </dict>\n"
    "</dict></plist>\n";

// Fixture that writes a 64 x 32 sheet picture with its format 2 plist, plus a format 3 plist whose
// frame uses a separate 32 x 32 green picture, other.png. The count checks assume the shared frame
// cache starts each test empty.
class SpriteSheetTest : public DrawTest {
protected:
    void SetUp() override {
        DrawTest::SetUp();
        // PNG rows run from the top, so y < 16 is the upper half of the right column: green over
        // blue, matching the arrow's stored region.
        ASSERT_TRUE(writePng(path("sheet.png"), 64, 32, [](int x, int y) {
            if (x < 32) return kRed;
            return y < 16 ? kGreen : kBlue;
        }));
        ASSERT_TRUE(writeText(path("sheet.plist"), kSheetFormat2));
        ASSERT_TRUE(writeSolidPng(path("other.png"), 32, 32, kGreen));
        ASSERT_TRUE(writeText(path("sun.plist"), kSheetFormat3));
        cache = CCSpriteFrameCache::sharedSpriteFrameCache();
    }
    CCSpriteFrameCache* cache = nullptr;
};

TEST_F(SpriteSheetTest, FramesOfBothFormatsAreFoundByName) {
    cache->addSpriteFramesWithFile(path("sheet.plist").c_str());
    cache->addSpriteFramesWithFile(path("sun.plist").c_str());
    // Three frames come from the format 2 sheet and one from format 3.
    EXPECT_EQ(4u, cache->count());

    struct Case {
        const char* name;
        CCRect rect;
        bool rotated;
        CCPoint offset;
        CCSize original;
        unsigned int texWidth;
    } cases[] = {
        {"tower.png", CCRect(0, 0, 32, 32), false, CCPoint(0, 0), CCSize(32, 32), 64},
        {"arrow.png", CCRect(32, 0, 32, 16), true, CCPoint(0, 0), CCSize(32, 16), 64},
        {"trimmed.png", CCRect(0, 0, 10, 10), false, CCPoint(-5, 5), CCSize(20, 20), 64},
        {"PSun23.png", CCRect(8, 8, 16, 16), true, CCPoint(1, -2), CCSize(20, 24), 32},
    };
    // texWidth shows which picture each frame was bound to: 64 for sheet.png, and 32 for
    // other.png, named by the format 3 metadata. Rotated frames report their rect in unturned
    // size, so arrow.png is 32 x 16 although its stored region is 16 x 32.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CCSpriteFrame* f = cache->spriteFrameByName(c.name);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->getRect().equals(c.rect));
        EXPECT_EQ(c.rotated, f->isRotated());
        EXPECT_TRUE(f->getOffset().equals(c.offset));
        EXPECT_TRUE(f->getOriginalSize().equals(c.original));
        ASSERT_NE(f->getTexture(), nullptr);
        EXPECT_EQ(c.texWidth, f->getTexture()->getPixelsWide());
        // A sprite of the frame has the untrimmed size.
        CCSprite* s = CCSprite::createWithSpriteFrameName(c.name);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->getContentSize().equals(c.original));
        EXPECT_TRUE(s->isFrameDisplayed(f));
    }
}

TEST_F(SpriteSheetTest, LoadingASheetTwiceKeepsTheFramesInUse) {
    cache->addSpriteFramesWithFile(path("sheet.plist").c_str());
    CCSpriteFrame* first = cache->spriteFrameByName("tower.png");
    cache->addSpriteFramesWithFile(path("sheet.plist").c_str());
    // Re-adding the same file keeps the existing frame object instead of adding duplicates: the
    // pointer is the same and there are still 3 frames.
    EXPECT_EQ(first, cache->spriteFrameByName("tower.png"));
    EXPECT_EQ(3u, cache->count());
}

TEST_F(SpriteSheetTest, RotatedAndTrimmedFramesDrawUpright) {
    // Half-scale frame with no background sprite, so uncovered probes read black.
    ASSERT_TRUE(RenderTestHooks::startHeadless(0.5f));
    cache->addSpriteFramesWithFile(path("sheet.plist").c_str());
    CCScene* scene = runScene();
    CCSprite* arrow = CCSprite::createWithSpriteFrameName("arrow.png");
    arrow->setScale(10);  // 320 x 160 on screen
    // Centred at (400, 400), the arrow spans x 240..560, y 320..480.
    arrow->setPosition(ccp(400, 400));
    scene->addChild(arrow);
    CCSprite* trimmed = CCSprite::createWithSpriteFrameName("trimmed.png");
    trimmed->setAnchorPoint(ccp(0, 0));
    trimmed->setScale(10);  // 200 x 200 box; the 100 x 100 picture sits top-left in it
    // The trimmed picture's centre is the 20 x 20 box's centre (10, 10) moved by offset (-5, 5),
    // i.e. (5, 15), so it covers x 0..10, y 10..20 of the box. At scale 10 from (1000, 400), that
    // is x 1000..1100, y 500..600.
    trimmed->setPosition(ccp(1000, 400));
    scene->addChild(trimmed);
    TestHooks::step(1.0f / 64);
    // The picture's left half is the stored region's top half (green).
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(300, 400), 0, 255, 0));
    // Green on the left and blue on the right at the same height show the turned region is drawn
    // turned back: its split runs vertically on screen.
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(500, 400), 0, 0, 255));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(300, 470), 0, 255, 0));
    // y 490 is above the arrow's top edge at 480.
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(400, 490), 0, 0, 0));  // above the sprite
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1050, 550), 255, 0, 0));
    // x 1150 is right of the picture and y 450 is below it; both are inside the untrimmed box but
    // empty.
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1150, 550), 0, 0, 0));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(1050, 450), 0, 0, 0));
}

TEST_F(SpriteSheetTest, PurgedFrameIsReloadedFromItsSheet) {
    cache->addSpriteFramesWithFile(path("sheet.plist").c_str());
    CCSprite* held = CCSprite::createWithSpriteFrameName("tower.png");
    // Retained so the sprite, and through it the tower frame, survive the pool drain.
    held->retain();
    CCPoolManager::sharedPoolManager()->drain();  // the end of the frame
    // Frames not referenced elsewhere are dropped, while the held sprite's frame stays.
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(1u, cache->count());  // only the frame the sprite holds
    TestHooks::startCapturingLog();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    // arrow.png is no longer cached. The test expects the cache to reload the sheet it came from,
    // bringing the count back to all 3 frames, with a real texture and no log line.
    CCSprite* again = CCSprite::createWithSpriteFrameName("arrow.png");
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->getContentSize().equals(CCSize(32, 16)));
    ASSERT_NE(again->getTexture(), nullptr);
    EXPECT_FALSE(again->getTexture()->isPlaceholder());
    EXPECT_EQ(3u, cache->count());
    EXPECT_TRUE(TestHooks::capturedLog().empty());
    // The held frame was not replaced by the reload.
    EXPECT_TRUE(held->isFrameDisplayed(cache->spriteFrameByName("tower.png")));
    // Balances the retain above.
    held->release();
}

TEST_F(SpriteSheetTest, UnknownFrameGivesLogLineAndEmptySprite) {
    cache->addSpriteFramesWithFile(path("sheet.plist").c_str());
    TestHooks::startCapturingLog();
    // A name no loaded sheet has must yield a non-null sprite with no texture and zero size, plus
    // exactly one log line naming it.
    CCSprite* s = CCSprite::createWithSpriteFrameName("PicTGlue1_1.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(nullptr, s->getTexture());
    EXPECT_TRUE(s->getContentSize().equals(CCSizeZero));
    EXPECT_EQ(1u, TestHooks::capturedLog().size());
    EXPECT_TRUE(TestHooks::logContains("PicTGlue1_1.png"));
}

TEST_F(SpriteSheetTest, BrokenOrMissingSheetsAreLoggedAndLeaveTheCacheUsable) {
    // The cases are an absent file, XML cut off mid-dictionary, and a well-formed plist without a
    // frames key.
    struct Case {
        const char* file;
        const char* content;  // null: no file at all
    } cases[] = {
        {"missing.plist", nullptr},
        {"broken.plist", "<plist><dict><key>frames</key><dict>"},
        {"noframes.plist", "<plist><dict><key>metadata</key><dict/></dict></plist>"},
    };
    // Logging restarts per case, so each file must produce exactly one line of its own containing
    // its name, and leave no frames behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        if (c.content) {
            ASSERT_TRUE(writeText(path(c.file), c.content));
        }
        TestHooks::startCapturingLog();
        cache->addSpriteFramesWithFile(path(c.file).c_str());
        EXPECT_EQ(1u, TestHooks::capturedLog().size());
        EXPECT_TRUE(TestHooks::logContains(c.file));
        EXPECT_EQ(0u, cache->count());
    }
}

// Uses only DrawTest's setup; tests start the renderer when they draw.
class TextureTest : public DrawTest {};

TEST_F(TextureTest, MissingPictureGivesOneLogLineAndAVisiblePlaceholder) {
    ASSERT_TRUE(RenderTestHooks::startHeadless(0.5f));
    TestHooks::startCapturingLog();
    std::string missing = path("UI/nothing-here.png");
    CCSprite* a = CCSprite::create(missing.c_str());
    // Two sprites from the same missing path must still give only one log line in total.
    CCSprite* b = CCSprite::create(missing.c_str());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->getTexture(), nullptr);
    EXPECT_TRUE(a->getTexture()->isPlaceholder());
    // The placeholder gives the sprite a positive size, so it shows on screen.
    EXPECT_GT(a->getContentSize().width, 0);
    EXPECT_EQ(1u, TestHooks::capturedLog().size());
    EXPECT_TRUE(TestHooks::logContains(missing));
    CCScene* scene = runScene();
    a->setScale(4);
    a->setPosition(ccp(500, 500));
    scene->addChild(a);
    TestHooks::step(1.0f / 64);
    // Magenta and black checks across the placeholder.
    int magenta = 0;
    // Scans the row through the sprite's centre every 8 units from 380 to 612, giving 30 samples.
    // More than 5 must be magenta: red and blue above 200, green below 50.
    for (int x = 380; x < 620; x += 8) {
        ccColor4B c = RenderTestHooks::pixelAt((float)x, 500);
        if (c.r > 200 && c.b > 200 && c.g < 50) ++magenta;
    }
    EXPECT_GT(magenta, 5);
}

TEST_F(TextureTest, CacheSharesTexturesAndPurgesOnlyUnusedOnes) {
    ASSERT_TRUE(writeSolidPng(path("a.png"), 30, 20, kRed));
    ASSERT_TRUE(writeSolidPng(path("b.png"), 10, 10, kGreen));
    CCTextureCache* tc = CCTextureCache::sharedTextureCache();
    CCTexture2D* a = tc->addImage(path("a.png").c_str());
    // Adding the same path twice returns the same texture object.
    EXPECT_EQ(a, tc->addImage(path("a.png").c_str()));
    EXPECT_EQ(30u, a->getPixelsWide());
    EXPECT_EQ(20u, a->getPixelsHigh());
    CCSprite* user = CCSprite::create(path("b.png").c_str());
    // The test keeps no reference to the a.png texture, so only this sprite's b.png texture is in
    // use when unused textures are purged: 2 textures before, 1 after.
    user->retain();
    EXPECT_EQ(2u, tc->count());
    tc->removeUnusedTextures();
    EXPECT_EQ(1u, tc->count());
    EXPECT_EQ(nullptr, tc->textureForKey(path("a.png").c_str()));
    EXPECT_EQ(user->getTexture(), tc->textureForKey(path("b.png").c_str()));
    user->release();
}

TEST_F(TextureTest, SpriteSizesFollowTheirSource) {
    ASSERT_TRUE(writeSolidPng(path("pic.png"), 248, 182, kRed));
    ASSERT_TRUE(writeSolidPng(path("small.png"), 12, 8, kGreen));
    CCSprite* fromFile = CCSprite::create(path("pic.png").c_str());
    EXPECT_TRUE(fromFile->getContentSize().equals(CCSize(248, 182)));
    // Content size is the picture's pixel size, and the default anchor is the centre.
    EXPECT_TRUE(fromFile->getAnchorPoint().equals(ccp(0.5f, 0.5f)));

    CCSprite* empty = CCSprite::create();
    EXPECT_TRUE(empty->getContentSize().equals(CCSizeZero));
    EXPECT_EQ(nullptr, empty->getTexture());
    // A sprite without a texture still stores its flip state.
    empty->setFlipX(true);
    EXPECT_TRUE(empty->isFlipX());

    // A frame from a file with a full rect takes the rect's size as its original size. Its sprite
    // uses the same texture as fromFile, which was loaded from that path.
    CCSpriteFrame* frame = CCSpriteFrame::create(path("pic.png").c_str(), CCRect(0, 0, 248, 182));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->getOriginalSize().equals(CCSize(248, 182)));
    CCSprite* fromFrame = CCSprite::createWithSpriteFrame(frame);
    EXPECT_TRUE(fromFrame->getContentSize().equals(CCSize(248, 182)));
    EXPECT_EQ(fromFile->getTexture(), fromFrame->getTexture());

    // Texture swap keeps the texture rectangle.
    fromFile->setTexture(CCSprite::create(path("small.png").c_str())->getTexture());
    EXPECT_TRUE(fromFile->getTextureRect().equals(CCRect(0, 0, 248, 182)));
    // The new texture is 12 wide, while the rect stays 248 x 182.
    EXPECT_EQ(12u, fromFile->getTexture()->getPixelsWide());

    // One white pixel stretched to a 4 x 90 cursor.
    const unsigned char white[4] = {255, 255, 255, 255};
    CCTexture2D* tex = new CCTexture2D();
    // A 1 x 1 pixel buffer with a content size of 4 x 90: the sprite takes the content size, while
    // the texture stays 1 pixel wide.
    ASSERT_TRUE(tex->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(4, 90)));
    tex->autorelease();
    CCSprite* cursor = CCSprite::createWithTexture(tex);
    EXPECT_TRUE(cursor->getContentSize().equals(CCSize(4, 90)));
    EXPECT_EQ(1u, tex->getPixelsWide());
}

TEST_F(TextureTest, StretchedPixelTextureFillsItsContentSize) {
    // At scale 1, design units and frame pixels match.
    ASSERT_TRUE(RenderTestHooks::startHeadless(1.0f));
    const unsigned char white[4] = {255, 255, 255, 255};
    CCTexture2D* tex = new CCTexture2D();
    ASSERT_TRUE(tex->initWithData(white, kCCTexture2DPixelFormat_RGBA8888, 1, 1, CCSize(4, 90)));
    tex->autorelease();
    CCSprite* cursor = CCSprite::createWithTexture(tex);
    cursor->setAnchorPoint(ccp(0, 0));
    cursor->setPosition(ccp(100, 100));
    // The cursor covers x 100..104, y 100..190 over a black frame. The probes at (106, 150) and
    // (101, 192) sit just right of it and just above it.
    runScene(cursor);
    TestHooks::step(1.0f / 64);
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(101, 101), 255, 255, 255));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(103, 188), 255, 255, 255));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(106, 150), 0, 0, 0));
    EXPECT_TRUE(colourNear(RenderTestHooks::pixelAt(101, 192), 0, 0, 0));
}

// A subclass that initialises through the file init, as game sprites do.
class GoldSprite : public CCSprite {
public:
    // Records the call before deferring to the base file init.
    bool initWithFile(const char* file) override {
        inited = true;
        return CCSprite::initWithFile(file);
    }
    // Set only by the override, so it shows which initWithFile ran.
    bool inited = false;
};

TEST_F(TextureTest, SubclassFileInitIsVirtual) {
    ASSERT_TRUE(writeSolidPng(path("gold.png"), 16, 24, kRed));
    GoldSprite* g = new GoldSprite();
    CCSprite* asBase = g;
    // Called through a CCSprite pointer, so inited being true shows the call reaches the override.
    ASSERT_TRUE(asBase->initWithFile(path("gold.png").c_str()));
    EXPECT_TRUE(g->inited);
    EXPECT_TRUE(g->getContentSize().equals(CCSize(16, 24)));
    // Made with new, so the test releases its one reference.
    g->release();
}

}  // namespace
