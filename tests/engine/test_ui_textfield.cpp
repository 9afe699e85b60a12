// Text field and keyboard input: insertion, line ends, UTF-8 deletion, placeholder,
// one attached field at a time, and fields that change or remove themselves in callbacks.
#include <string>
#include <vector>

#include "TestSupport.h"

USING_NS_CC;

namespace {

// The fields and widthOf use the same font, so measured widths can be compared exactly.
const char* kFont = "Thonburi";

// Records every callback; answers as configured.
class Recorder : public CCTextFieldDelegate {
public:
    // Each entry is the callback name, and for text also the bytes and their length; for example
    // "中文" is logged with length 6.
    std::vector<std::string> calls;
    bool refuseAttach = false, refuseInsert = false, refuseDelete = false, takeReturn = false;
    bool detachRefused = false;
    bool onTextFieldAttachWithIME(CCTextFieldTTF*) override {
        calls.push_back("attach");
        // Returning true from attach refuses it; the false default lets the field attach.
        return refuseAttach;
    }
    bool onTextFieldDetachWithIME(CCTextFieldTTF*) override {
        calls.push_back("detach");
        return detachRefused;
    }
    bool onTextFieldInsertText(CCTextFieldTTF*, const char* text, int len) override {
        calls.push_back("insert:" + std::string(text, len) + ":" + std::to_string(len));
        // For Return, true keeps the keyboard attached; false leaves Return unhandled, and the
        // field then detaches.
        if (std::string(text) == "\n") return takeReturn;
        return refuseInsert;
    }
    bool onTextFieldDeleteBackward(CCTextFieldTTF*, const char* text, int len) override {
        calls.push_back("delete:" + std::string(text, len) + ":" + std::to_string(len));
        return refuseDelete;
    }
};

CCIMEDispatcher* ime() { return CCIMEDispatcher::sharedDispatcher(); }
// Sends the whole string at once with its length in bytes, not in characters.
void type(const char* s) { ime()->dispatchInsertText(s, (int)std::string(s).size()); }

class TextFieldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        layer = CCLayer::create();
        runScene(layer);
        field = CCTextFieldTTF::textFieldWithPlaceHolder("输入用户名", kFont, 50);
        ASSERT_NE(field, nullptr);
        field->setDelegate(&rec);
        layer->addChild(field);
    }
    // Measures a new label in the same font and size, to compare against the field's content size.
    float widthOf(const char* text) { return CCLabelTTF::create(text, kFont, 50)->getContentSize().width; }
    Recorder rec;
    CCLayer* layer = nullptr;
    CCTextFieldTTF* field = nullptr;
};

TEST_F(TextFieldTest, PlaceholderShowsWhileEmptyAndContentSizeFollowsTheShownString) {
    EXPECT_STREQ(field->getString(), "");
    EXPECT_STREQ(field->getPlaceHolder(), "输入用户名");
    EXPECT_GT(field->getContentSize().width, 0);
    EXPECT_EQ(field->getContentSize().width, widthOf("输入用户名"));
    field->setString("abc");
    EXPECT_STREQ(field->getString(), "abc");
    EXPECT_EQ(field->getContentSize().width, widthOf("abc"));
    field->setPlaceHolder("请输入密码");  // not shown while there is text
    EXPECT_EQ(field->getContentSize().width, widthOf("abc"));
    field->setString("");
    EXPECT_EQ(field->getContentSize().width, widthOf("请输入密码"));
}

TEST_F(TextFieldTest, InsertionsAreCutAtTheLineEndAndReturnComesOnItsOwn) {
    EXPECT_TRUE(field->attachWithIME());
    EXPECT_TRUE(ime()->isKeyboardOpen());
    type("ab");
    type("中文");
    EXPECT_STREQ(field->getString(), "ab中文");
    // The character count is 4, although "ab中文" is 8 bytes.
    EXPECT_EQ(field->getCharCount(), 4);
    EXPECT_EQ(field->getContentSize().width, widthOf("ab中文"));
    // Text is offered up to the line end, then "\n" is offered on its own, and "ef" is never
    // offered.
    type("cd\nef");  // what follows the line end is dropped
    EXPECT_STREQ(field->getString(), "ab中文cd");
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"attach", "insert:ab:2", "insert:中文:6", "insert:cd:2",
                                                   "insert:\n:1", "detach"}));
    EXPECT_FALSE(field->isAttachedWithIME()) << "an unhandled Return closes the keyboard";
    rec.calls.clear();
    // With no field attached, the dispatcher drops the text without calling any delegate.
    type("zz");  // nobody attached: ignored
    EXPECT_TRUE(rec.calls.empty());
    EXPECT_STREQ(field->getString(), "ab中文cd");
}

TEST_F(TextFieldTest, DelegateMayRefuseInsertionsAndKeepReturn) {
    field->attachWithIME();
    rec.refuseInsert = true;
    // Refusing every insertion keeps the field empty. Taking Return keeps it attached, so no
    // detach is logged.
    rec.takeReturn = true;
    type("abc");
    type("\n");
    EXPECT_STREQ(field->getString(), "");
    EXPECT_TRUE(field->isAttachedWithIME());
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"attach", "insert:abc:3", "insert:\n:1"}));
}

TEST_F(TextFieldTest, DeleteRemovesTheWholeLastUtf8CharacterAndIsOfferedOnlyWhileNonEmpty) {
    field->attachWithIME();
    type("a");
    type("é");      // 2 bytes
    type("中");     // 3 bytes
    type("😀");     // 4 bytes
    rec.calls.clear();
    // Four deletes remove characters of 4, 3, 2 and 1 bytes. The fifth finds the field empty and
    // calls nothing, so only four calls are logged.
    for (int i = 0; i < 5; ++i) ime()->dispatchDeleteBackward();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"delete:😀:4", "delete:中:3", "delete:é:2", "delete:a:1"}));
    EXPECT_STREQ(field->getString(), "");
    EXPECT_EQ(field->getContentSize().width, widthOf("输入用户名")) << "the placeholder is back";
}

TEST_F(TextFieldTest, RefusedDeleteLeavesTheText) {
    field->setString("ab");
    field->attachWithIME();
    rec.refuseDelete = true;
    ime()->dispatchDeleteBackward();
    EXPECT_STREQ(field->getString(), "ab");
}

// A field that keeps the shown text itself, like the game's login fields do: it sets the
// shortened text in the callback and still lets the engine delete.
class SelfEditing : public CCTextFieldDelegate {
public:
    bool onTextFieldDeleteBackward(CCTextFieldTTF* sender, const char*, int len) override {
        std::string s = sender->getString();
        // len is the byte length of the last character, so for "abc中" (6 bytes) a len of 3 leaves
        // "abc".
        s.resize(s.size() - len);
        sender->setString(s.c_str());
        if (s.empty()) sender->setPlaceHolder("请输入密码");
        // Returning false lets the engine go on with its own delete after the text has already
        // been shortened here. The test expects exactly one character gone per press.
        return false;
    }
    bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int len) override {
        if (text[0] == '\n') return true;
        std::string s = std::string(sender->getString()) + std::string(text, len);
        sender->setString(s.c_str());
        // Returning true stops the engine from inserting the text a second time.
        return true;
    }
};

TEST_F(TextFieldTest, DelegateThatEditsTheFieldItselfDeletesOnlyOnce) {
    SelfEditing self;
    field->setDelegate(&self);
    field->attachWithIME();
    type("abc");
    type("中");
    EXPECT_STREQ(field->getString(), "abc中");
    ime()->dispatchDeleteBackward();
    EXPECT_STREQ(field->getString(), "abc");
    ime()->dispatchDeleteBackward();
    EXPECT_STREQ(field->getString(), "ab");
    ime()->dispatchDeleteBackward();
    ime()->dispatchDeleteBackward();
    EXPECT_STREQ(field->getString(), "");
    EXPECT_EQ(field->getContentSize().width, widthOf("请输入密码"));
}

TEST_F(TextFieldTest, OneFieldIsAttachedAtATime) {
    Recorder other;
    // A second field with an empty placeholder and its own recorder.
    CCTextFieldTTF* second = CCTextFieldTTF::textFieldWithPlaceHolder("", kFont, 50);
    second->setDelegate(&other);
    layer->addChild(second);

    EXPECT_TRUE(field->attachWithIME());
    EXPECT_TRUE(field->attachWithIME());  // again: no new callbacks
    // Attaching the second field first detaches the one already attached, so rec logs "detach".
    EXPECT_TRUE(second->attachWithIME());
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"attach", "detach"}));
    EXPECT_EQ(other.calls, (std::vector<std::string>{"attach"}));
    type("x");
    EXPECT_STREQ(field->getString(), "");
    EXPECT_STREQ(second->getString(), "x");
    // The dispatcher's content text is the attached field's text.
    EXPECT_STREQ(ime()->getContentText(), "x");

    // A field that refuses to let go keeps the keyboard; one that refuses to attach never gets it.
    other.detachRefused = true;
    // The attached field refuses to detach, so the other field cannot attach.
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_TRUE(second->isAttachedWithIME());
    other.detachRefused = false;
    rec.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    EXPECT_TRUE(second->isAttachedWithIME());
    EXPECT_TRUE(second->detachWithIME());
    EXPECT_FALSE(ime()->isKeyboardOpen());
    // Detaching a field that is not attached returns false.
    EXPECT_FALSE(second->detachWithIME());
}

// Removes the field from the tree when Return arrives (a dialog closing itself).
class RemoveOnReturn : public CCTextFieldDelegate {
public:
    bool onTextFieldInsertText(CCTextFieldTTF* sender, const char* text, int) override {
        if (text[0] == '\n') {
            // The field detaches before it leaves the tree, and returning true stops the engine
            // from handling this Return.
            sender->detachWithIME();
            sender->removeFromParent();
            return true;
        }
        return false;
    }
};

TEST_F(TextFieldTest, FieldMayRemoveItselfInItsOwnCallback) {
    RemoveOnReturn remover;
    field->setDelegate(&remover);
    field->attachWithIME();
    TestHooks::step(1.0f / 64, 1);  // the field is now owned by the tree only
    type("ok\n");
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_FALSE(ime()->isKeyboardOpen());
    // A frame runs after the removal, with the field gone from the tree.
    TestHooks::step(1.0f / 64, 1);
}

TEST_F(TextFieldTest, DestroyedFieldIsForgottenByTheKeyboard) {
    field->attachWithIME();
    layer->removeChild(field);
    // Once the destroyed field is forgotten, the type and delete calls that follow must reach no
    // field.
    TestHooks::step(1.0f / 64, 1);  // the field is destroyed here
    EXPECT_FALSE(ime()->isKeyboardOpen());
    type("a");
    ime()->dispatchDeleteBackward();
}

}  // namespace
