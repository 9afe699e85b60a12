// What the player sees and touches on the login screen and in the registration dialog, drawn
// headless at one pixel per design unit: readable field texts, field boxes drawn where they
// take their touches, Return leaving the touch areas where the boxes are drawn, messages that
// fit their plate, and the art around the fields (ground under the lifted screen, the title
// kept on screen, the box labels clear of their circles).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CursorTextField.h"
#include "LabelFit.h"
#include "LogInScene.h"
#include "LoginTestKit.h"
#include "RegisterLayer.h"
#include "RegisterTextField.h"

USING_NS_CC;

namespace {

// Relative luminance and contrast ratio of two colours (sRGB, as the accessibility rules
// define them).
double channel(unsigned char v) {
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(const ccColor4B& c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
double contrast(const ccColor4B& a, const ccColor4B& b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}
bool near(const ccColor4B& a, const ccColor4B& b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
std::string str(const ccColor4B& c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// The world rectangle of a node's box.
CCRect worldBox(CCNode* node) {
    CCRect box = node->boundingBox();
    CCNode* parent = node->getParent();
    if (!parent) return box;
    CCPoint a = parent->convertToWorldSpace(box.origin);
    CCPoint b = parent->convertToWorldSpace(ccp(box.getMaxX(), box.getMaxY()));
    return CCRectMake(a.x, a.y, b.x - a.x, b.y - a.y);
}
CCRect moved(const CCRect& r, const CCPoint& by) { return CCRectMake(r.origin.x + by.x, r.origin.y + by.y, r.size.width, r.size.height); }

// One field as drawn: its box in its screen's coordinates (lowered) and a point of the box
// with nothing over it (the box's own colour).
struct FieldLook {
    const char* name;
    int screen;  // 0 login screen, 1 registration dialog
    int index;   // account, password (, confirmation)
    CCRect box;
    CCPoint plain;
};

// The login screen's boxes are its touch rectangles (the password box ends where the account
// rectangle, which takes a touch first, begins); the dialog's are its first rectangles.
const FieldLook kFields[] = {
    {"login account", 0, 0, CCRectMake(640, 540, 800, 160), ccp(1420, 680)},
    {"login password", 0, 1, CCRectMake(640, 400, 800, 140), ccp(1420, 420)},
    {"register account", 1, 0, CCRectMake(880, 865, 500, 120), ccp(1350, 965)},
    {"register password", 1, 1, CCRectMake(880, 720, 500, 120), ccp(1350, 820)},
    {"register confirmation", 1, 2, CCRectMake(880, 560, 500, 120), ccp(1350, 660)},
};

class LoginLookTest : public LogInTest {
protected:
    void TearDown() override {
        stopDrawing();
        LogInTest::TearDown();
    }

    void frame(int n = 1) { TestHooks::step(1.0f / 64.0f, n); }
    // Draws the frame; with TS_LOOK_SHOTS set, also saves it there (for a look by eye).
    // Drawing starts with the first picture wanted: frames before it run without painting.
    void render(const char* name) {
        if (!drawing) {
            drawing = RenderTestHooks::startHeadless(1.0f);
            ASSERT_TRUE(drawing);
        }
        ASSERT_TRUE(RenderTestHooks::renderFrame());
        if (const char* to = std::getenv("TS_LOOK_SHOTS")) RenderTestHooks::savePNG(std::string(to) + "/" + name + ".png");
    }
    void stopDrawing() {
        if (drawing) RenderTestHooks::stopHeadless();
        drawing = false;
    }
    bool drawing = false;

    LogInScene* login = nullptr;
    RegisterLayer* dialog = nullptr;

    void openLogin() {
        login = startScreen();
        frame(2);
    }
    void openDialog() {
        openLogin();
        TestHooks::tap(650.0f, 170.0f);  // register
        dialog = login->getRegisterLayer();
        ASSERT_NE(nullptr, dialog);
        frame(40);  // the dialog has faded in
    }
    void open(const FieldLook& f) {
        if (f.screen == 0) {
            openLogin();
        } else {
            openDialog();
        }
    }
    std::vector<WindowedTextField*> fields(int screen) const {
        if (screen == 0) return {login->getAccountField(), login->getPasswordField()};
        return {dialog->getAccountField(), dialog->getPasswordField(), dialog->getConfirmField()};
    }
    WindowedTextField* field(const FieldLook& f) const { return fields(f.screen)[(size_t)f.index]; }
    // Where the field's screen is now (lifted or not).
    CCPoint offset(const FieldLook& f) const {
        CCNode* parent = field(f)->getParent();
        return parent->convertToWorldSpace(CCPointZero);
    }
    // The field holding the keyboard on that screen (null when none).
    WindowedTextField* attached(int screen) const {
        for (WindowedTextField* w : fields(screen))
            if (w->isAttachedWithIME()) return w;
        return nullptr;
    }

    // The strongest contrast between the ink inside `area` and the box colour, and how many
    // pixels differ visibly from the box there.
    void inkContrast(const CCRect& area, const ccColor4B& box, double& best, int& inked) {
        best = 1.0;
        inked = 0;
        for (int y = (int)area.getMinY(); y <= (int)area.getMaxY(); ++y) {
            for (int x = (int)area.getMinX(); x <= (int)area.getMaxX(); ++x) {
                double c = contrast(RenderTestHooks::pixelAt((float)x, (float)y), box);
                if (c > 1.3) ++inked;
                if (c > best) best = c;
            }
        }
    }
    // Checks the field's shown text (typed or placeholder) against its box.
    void expectReadableText(const FieldLook& f, const char* what) {
        CCPoint at = offset(f);
        CCRect box = moved(f.box, at);
        ccColor4B boxColour = RenderTestHooks::pixelAt(f.plain.x + at.x, f.plain.y + at.y);
        CCRect text = worldBox(field(f));
        // Inside the box, clear of its border.
        float x0 = std::max(text.getMinX(), box.getMinX() + 6), x1 = std::min(text.getMaxX(), box.getMaxX() - 6);
        float y0 = std::max(text.getMinY(), box.getMinY() + 6), y1 = std::min(text.getMaxY(), box.getMaxY() - 6);
        ASSERT_LT(x0, x1) << f.name << ": the " << what << " lies outside its box";
        ASSERT_LT(y0, y1) << f.name << ": the " << what << " lies outside its box";
        double best = 0;
        int inked = 0;
        inkContrast(CCRectMake(x0, y0, x1 - x0, y1 - y0), boxColour, best, inked);
        EXPECT_GT(inked, 100) << f.name << ": no " << what << " drawn";
        EXPECT_GE(best, 4.5) << f.name << ": " << what << " against the box " << str(boxColour);
    }
};

// ---- readable text ----

TEST_F(LoginLookTest, PlaceholdersTypedTextAndCursorStandOutFromTheirBoxes) {
    for (int screen = 0; screen < 2; ++screen) {
        SCOPED_TRACE(screen == 0 ? "login screen" : "registration dialog");
        if (screen == 0) {
            openLogin();
        } else {
            openDialog();
        }
        render(screen == 0 ? "login-placeholders" : "register-placeholders");
        for (const FieldLook& f : kFields)
            if (f.screen == screen) expectReadableText(f, "placeholder");

        for (const FieldLook& f : kFields)
            if (f.screen == screen) typeInto(field(f), "player01@mail.cn");
        frame();
        render(screen == 0 ? "login-typed" : "register-typed");
        for (const FieldLook& f : kFields)
            if (f.screen == screen) expectReadableText(f, "typed text");

        // The cursor at the end of the typed text, fully shown (not in a fade of its blink).
        for (const FieldLook& f : kFields) {
            if (f.screen != screen) continue;
            WindowedTextField* w = field(f);
            w->openIME();
            w->getCursor()->stopAllActions();
            w->getCursor()->setOpacity(255);
            render("cursor");
            CCPoint at = offset(f);
            CCPoint c = w->convertToWorldSpace(w->getCursor()->getPosition());
            ccColor4B boxColour = RenderTestHooks::pixelAt(f.plain.x + at.x, f.plain.y + at.y);
            ccColor4B cursor = RenderTestHooks::pixelAt(c.x, c.y);
            EXPECT_GE(contrast(cursor, boxColour), 4.5)
                << f.name << ": cursor " << str(cursor) << " on the box " << str(boxColour);
            w->closeIME();
        }
        stopDrawing();
        restart();
    }
}

// ---- boxes and touch areas ----

TEST_F(LoginLookTest, EveryDrawnBoxOpensItsFieldAtItsCornersAndCentre) {
    for (const FieldLook& f : kFields) {
        SCOPED_TRACE(f.name);
        open(f);
        render(f.screen == 0 ? "login" : "register");
        ccColor4B fill = RenderTestHooks::pixelAt(f.plain.x, f.plain.y);
        const float in = 4.0f;
        const CCPoint points[] = {
            ccp(f.box.getMinX() + in, f.box.getMinY() + in), ccp(f.box.getMaxX() - in, f.box.getMinY() + in),
            ccp(f.box.getMinX() + in, f.box.getMaxY() - in), ccp(f.box.getMaxX() - in, f.box.getMaxY() - in),
            ccp(f.box.getMidX(), f.box.getMidY()),
        };
        // The box is drawn there: its colour just inside every corner (past its edge line),
        // something else just left and right of it.
        const float edge = 8.0f;
        const CCPoint inside[] = {
            ccp(f.box.getMinX() + edge, f.box.getMinY() + edge), ccp(f.box.getMaxX() - edge, f.box.getMinY() + edge),
            ccp(f.box.getMinX() + edge, f.box.getMaxY() - edge), ccp(f.box.getMaxX() - edge, f.box.getMaxY() - edge),
        };
        for (int k = 0; k < 4; ++k) {
            ccColor4B c = RenderTestHooks::pixelAt(inside[k].x, inside[k].y);
            EXPECT_TRUE(near(c, fill, 16)) << "corner " << k << " " << str(c) << " is not the box's " << str(fill);
        }
        // On the left the box goes on past the touch area by the text's margin (the text
        // starts at the area's edge), and ends within 40.
        EXPECT_TRUE(near(RenderTestHooks::pixelAt(f.box.getMinX() - 8, f.box.getMidY()), fill, 16))
            << "no margin left of the text";
        for (float x : {f.box.getMinX() - 40, f.box.getMaxX() + 8}) {
            ccColor4B c = RenderTestHooks::pixelAt(x, f.box.getMidY());
            EXPECT_FALSE(near(c, fill, 16)) << "the box goes on past x " << x;
        }
        stopDrawing();
        for (const CCPoint& p : points) {
            // A tap somewhere empty first: every keyboard closed, the screen lowered.
            TestHooks::tap(100.0f, 1000.0f);
            frame();
            ASSERT_EQ(nullptr, attached(f.screen));
            TestHooks::tap(p.x, p.y);
            frame();
            EXPECT_EQ(field(f), attached(f.screen)) << "a tap at (" << p.x << ", " << p.y << ")";
        }
        TestHooks::tap(100.0f, 1000.0f);
        restart();
    }
}

// ---- Return ----

// Open a field, type, Return, then tap a field where it is drawn and type: the text lands in
// the field tapped, on both screens and for every pair of fields.
TEST_F(LoginLookTest, AfterReturnATapOpensTheFieldDrawnUnderIt) {
    for (const FieldLook& first : kFields) {
        for (const FieldLook& second : kFields) {
            if (first.screen != second.screen) continue;
            SCOPED_TRACE(std::string(first.name) + " then " + second.name);
            open(first);
            CCNode* parent = field(first)->getParent();
            TestHooks::tap(first.box.getMidX(), first.box.getMidY());
            frame();
            ASSERT_EQ(field(first), attached(first.screen));
            EXPECT_GT(parent->getPositionY(), 0.0f);
            type("ab");
            type("\n");  // Return
            frame();
            EXPECT_EQ(nullptr, attached(first.screen));
            EXPECT_FLOAT_EQ(0.0f, parent->getPositionY());

            TestHooks::tap(second.box.getMidX(), second.box.getMidY());
            frame();
            EXPECT_EQ(field(second), attached(second.screen)) << "the first tap after Return";
            type("X");
            std::string text = field(second)->getInputText();
            EXPECT_EQ('X', text.empty() ? 0 : text.back()) << second.name << " holds \"" << text << "\"";
            for (WindowedTextField* other : fields(first.screen)) {
                if (other == field(second)) continue;
                std::string t = other->getInputText();
                EXPECT_EQ(std::string::npos, t.find('X')) << "X landed in another field: \"" << t << "\"";
            }
            restart();
        }
    }
}

// The touch rectangles follow the screen: raised while it is lifted, lowered once it is down
// again, whatever brought it down.
TEST_F(LoginLookTest, TouchRectanglesFollowTheLift) {
    openLogin();
    CursorTextField* account = login->getAccountField();
    account->openIME();
    EXPECT_FLOAT_EQ(900.0f, account->getTouchRect().origin.y);
    type("\n");
    EXPECT_FLOAT_EQ(0.0f, login->getPositionY());
    EXPECT_FLOAT_EQ(540.0f, account->getTouchRect().origin.y);
    EXPECT_FLOAT_EQ(400.0f, login->getPasswordField()->getTouchRect().origin.y);

    // The confirmation dialog opens over a lowered screen, its keyboard closed.
    account->openIME();
    ASSERT_GT(login->getPositionY(), 0.0f);
    login->onStart();
    EXPECT_FLOAT_EQ(0.0f, login->getPositionY());
    EXPECT_FALSE(account->isAttachedWithIME());
    EXPECT_FLOAT_EQ(540.0f, account->getTouchRect().origin.y);

    // The registration dialog opens over a lowered screen, with its own rectangles.
    account->openIME();
    ASSERT_GT(login->getPositionY(), 0.0f);
    login->onRegister();
    EXPECT_FLOAT_EQ(0.0f, login->getPositionY());
    EXPECT_FLOAT_EQ(540.0f, account->getTouchRect().origin.y);
    dialog = login->getRegisterLayer();
    ASSERT_NE(nullptr, dialog);
    dialog->getConfirmField()->openIME();
    EXPECT_FLOAT_EQ(840.0f, dialog->getConfirmField()->getTouchRect().origin.y);
    EXPECT_FLOAT_EQ(1145.0f, dialog->getAccountField()->getTouchRect().origin.y);
    type("\n");
    EXPECT_FLOAT_EQ(0.0f, dialog->getPositionY());
    EXPECT_FLOAT_EQ(560.0f, dialog->getConfirmField()->getTouchRect().origin.y);
    EXPECT_FLOAT_EQ(865.0f, dialog->getAccountField()->getTouchRect().origin.y);
    EXPECT_FLOAT_EQ(720.0f, dialog->getPasswordField()->getTouchRect().origin.y);
}

// ---- messages ----

class LabelFitTest : public EngineTest {};

TEST_F(LabelFitTest, ShrinksALabelToTheWidthAndNeverGrowsIt) {
    CCLabelTTF* label = CCLabelTTF::create("一段很长很长很长很长很长很长的文字", "Thonburi", 60.0f);
    ASSERT_NE(nullptr, label);
    float natural = label->getContentSize().width;
    fitLabelWidth(label, natural / 2);
    EXPECT_NEAR(0.5f, label->getScaleX(), 1e-4);
    EXPECT_FLOAT_EQ(label->getScaleX(), label->getScaleY());
    fitLabelWidth(label, natural * 3);
    EXPECT_FLOAT_EQ(1.0f, label->getScale());
    label->setString("短");
    fitLabelWidth(label, natural / 2);
    EXPECT_FLOAT_EQ(1.0f, label->getScale());
    fitLabelWidth(nullptr, 10.0f);  // nothing to fit
}

// Every message the login screen and the registration dialog show, on the plate they share:
// at its own size, inside the plate with room to spare.
TEST_F(LoginLookTest, EveryMessageFitsItsPlate) {
    const char* const messages[] = {
        "请输入用户名！",
        "服务器链接失败，请检测网络后登录！",
        "服务器链接失败，请检测网络后重试！",
        "用户名或则密码错误,请验证后登录！",
        "请输入账号后再试！",
        "两次输入密码不一致，请检测后继续！",
        "注册成功，游戏即将开始!",
        "请输入正确的账号或者密码，或者账号已被注册！",
        "用户名格式不正确，只能输入邮箱和手机号!",
        "注册失败，用户名已经存在！",
        "密码长度小于6位,不能大约16位！",
        "与服务器链接失败，请稍后重试!",
    };
    openLogin();
    for (const char* text : messages) {
        SCOPED_TRACE(text);
        login->showMessage(text);
        frame(20);
        CCRect label = worldBox(login->getMessageLabel());
        CCRect plate = worldBox(login->getMessageBackground());
        EXPECT_FLOAT_EQ(1.0f, login->getMessageLabel()->getScale()) << "shrunk although the plate is wide enough";
        EXPECT_GE(label.getMinX() - plate.getMinX(), 40.0f);
        EXPECT_GE(plate.getMaxX() - label.getMaxX(), 40.0f);
        EXPECT_GE(label.getMinY() - plate.getMinY(), 8.0f);
        EXPECT_GE(plate.getMaxY() - label.getMaxY(), 8.0f);
    }
    render("message");
}

// ---- the art around the fields ----

// Lifted for the keyboard, the screen shows ground below itself instead of a black band.
TEST_F(LoginLookTest, TheLiftedScreenLeavesNoBlackBandBelow) {
    openLogin();
    login->getAccountField()->openIME();
    frame();
    render("login-raised");
    int black = 0, probes = 0;
    for (float y = 4; y < CursorTextField::kParentLift; y += 40) {
        for (float x = 4; x < 1920; x += 120) {
            ccColor4B c = RenderTestHooks::pixelAt(x, y);
            ++probes;
            if (c.r < 8 && c.g < 8 && c.b < 8) ++black;
        }
    }
    EXPECT_EQ(0, black) << "of " << probes << " probes under the lifted screen";
}

// The picture behind the screen alone (fields, buttons and boxes hidden): its white title and
// labels, found by their near-white ink.
class LoginArtTest : public LoginLookTest {
protected:
    void backgroundOnly() {
        openLogin();
        CCArray* children = login->getChildren();
        for (unsigned i = 1; i < children->count(); ++i) static_cast<CCNode*>(children->objectAtIndex(i))->setVisible(false);
        render("login-background");
    }
    // Pure white: the lettering's fill.
    int whiteIn(const CCRect& r) { return count(r, [](const ccColor4B& c) { return c.r > 250 && c.g > 250 && c.b > 250; }); }
    // Near black: the lettering's outline (the sky and the clouds have none).
    int darkIn(const CCRect& r) { return count(r, [](const ccColor4B& c) { return c.r < 50 && c.g < 50 && c.b < 70; }); }
    template <class F> int count(const CCRect& r, F match) {
        int n = 0;
        for (int y = (int)r.getMinY(); y < (int)r.getMaxY(); ++y)
            for (int x = (int)r.getMinX(); x < (int)r.getMaxX(); ++x)
                if (match(RenderTestHooks::pixelAt((float)x, (float)y))) ++n;
        return n;
    }
};

// The remember and auto-login circles (56 units wide at (500, 340) and (1060, 340)) sit on
// empty ground, their labels beside them.
TEST_F(LoginArtTest, TheBoxLabelsStayClearOfTheirCircles) {
    backgroundOnly();
    for (float x : {500.0f, 1060.0f}) {
        SCOPED_TRACE(x);
        EXPECT_EQ(0, whiteIn(CCRectMake(x - 30, 310, 60, 60))) << "label ink under the circle";
        EXPECT_GT(whiteIn(CCRectMake(x + 30, 310, 200, 60)), 50) << "no label beside the circle";
    }
}

// The title stays on screen when the screen is lifted for the keyboard.
TEST_F(LoginArtTest, TheTitleStaysOnScreenWhenLifted) {
    backgroundOnly();
    int top = -1;
    for (int y = 1279; y >= 720 && top < 0; --y) {
        CCRect row = CCRectMake(500, (float)y, 920, 1);
        if (whiteIn(row) >= 8 && darkIn(row) >= 8) top = y;
    }
    ASSERT_GT(top, 0) << "no title above the fields";
    EXPECT_LT(top + CursorTextField::kParentLift, 1270.0f) << "the title's top row at " << top;
}

}  // namespace
