// The two text field classes: limits and windows, placeholders after deleting, the keyboard's
// lift of the parent, multi-byte text and setInputText.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CursorTextField.h"
#include "RegisterTextField.h"
#include "TestSupport.h"
#include "Utf8Text.h"

// Exercises CursorTextField (plain or masked login fields) and RegisterTextField (account,
// password and confirmation kinds). Each field is added to a bare CCLayer parent, and text goes
// through CCIMEDispatcher the same way keyboard input would. The tests compare the stored text
// with the shown window: login fields show the last 15 plain bytes or up to 18 asterisks, and
// registration fields show 15 of either. They also cover placeholders after deleting, the parent's
// lift while a field is open, and the Utf8Text helpers that cut text only at character boundaries.
USING_NS_CC;

namespace {

bool validUtf8(const std::string& s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = (unsigned char)s[i];
        // The lead byte decides the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3
        // and 11110xxx is 4. Any other lead byte is invalid. For "é" (C3 A9), C3 >> 5 is 6, so the
        // sequence is 2 bytes.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // A sequence that would run past the end of the string is rejected along with a bad lead
        // byte.
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if (((unsigned char)s[i + k] & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

void type(const std::string& text) {
    // The whole string arrives as one IME insertion, which is not the same as typing its pieces
    // one by one.
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), (int)text.size());
}
void typeEach(const std::vector<std::string>& pieces) {
    for (const std::string& p : pieces) type(p);
}
void deleteBack(int times = 1) {
    for (int i = 0; i < times; ++i) CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
}
std::vector<std::string> repeat(const std::string& piece, int n) { return std::vector<std::string>(n, piece); }
std::vector<std::string> letters(int n) {
    std::vector<std::string> out;
    // The letters cycle a to z, so the 27th letter is 'a' again.
    for (int i = 0; i < n; ++i) out.push_back(std::string(1, (char)('a' + i % 26)));
    return out;
}
std::string joined(const std::vector<std::string>& pieces, size_t count) {
    std::string s;
    // Stops at count or at the end of pieces, whichever comes first.
    for (size_t i = 0; i < count && i < pieces.size(); ++i) s += pieces[i];
    return s;
}

class TextFieldTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        parent = CCLayer::create();
        runScene(parent);
        // One frame runs so the scene is active before any field is attached to the IME.
        TestHooks::step(1.0f / 64.0f, 1);
    }
    CursorTextField* addLoginField(bool plain, const char* placeHolder = "输入用户名") {
        CursorTextField* field = CursorTextField::create(placeHolder, "Thonburi", 50.0f, plain);
        parent->addChild(field);
        return field;
    }
    RegisterTextField* addRegisterField(int kind) {
        RegisterTextField* field = RegisterTextField::create("输入注册密码", "Thonburi", 50.0f, kind);
        parent->addChild(field);
        return field;
    }
    CCLayer* parent = nullptr;
};

struct TypingCase {
    const char* name;
    bool plain;
    std::vector<std::string> pieces;
    // The number of leading pieces the field keeps. Typing stops being stored once the byte limit
    // is reached.
    size_t storedPieces;  // how many pieces are kept
    std::string shown;    // expected shown text
};

TEST_F(TextFieldTest, LoginFieldLimitsAndWindows) {
    std::vector<std::string> forty = letters(40);
    std::string plain34 = joined(forty, 34);
    std::vector<std::string> accented = {"a"};
    for (int i = 0; i < 20; ++i) accented.push_back("é");
    // Typed one piece at a time, plain text stops at 34 bytes and password text at 32. A single
    // 40-byte insertion is kept whole, and a plain field then shows its last 15 bytes (from byte
    // 25).
    const TypingCase cases[] = {
        {"40 plain bytes one by one", true, forty, 34, plain34.substr(34 - 15)},
        {"40 password bytes one by one", false, forty, 32, std::string(18, '*')},
        {"one plain insertion of 40 bytes", true, {joined(forty, 40)}, 1, joined(forty, 40).substr(25)},
        {"one password insertion of 40 bytes", false, {joined(forty, 40)}, 1, std::string(18, '*')},
        // a + 16 x 2 bytes = 33 bytes: the 17th is still taken (35 bytes); the 15-byte window
        // would start inside a character and moves to the next one.
        {"two-byte characters", true, accented, 18, joined(repeat("é", 7), 7)},
        {"short plain text", true, {"a", "b", "c"}, 3, "abc"},
        {"short password", false, {"a", "b", "c"}, 3, "***"},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        CursorTextField* field = addLoginField(c.plain);
        field->openIME();
        typeEach(c.pieces);
        std::string stored = joined(c.pieces, c.storedPieces);
        EXPECT_EQ(stored, field->getInputText());
        EXPECT_EQ(c.shown, field->getShownText());
        EXPECT_EQ(c.shown, std::string(field->getString()));
        // Whatever window is cut, the shown text must still be valid UTF-8.
        EXPECT_TRUE(validUtf8(field->getShownText()));
        field->closeIME();
        field->removeFromParent();
    }
}

TEST_F(TextFieldTest, RegisterFieldShowsTheAccountAndMasksBothPasswords) {
    const std::vector<std::string> forty = letters(40);
    const std::string stored = joined(forty, 34);
    const struct {
        int kind;
        std::string shown;
    } cases[] = {
        {RegisterTextField::kAccount, stored.substr(19)},
        {RegisterTextField::kPassword, std::string(15, '*')},
        {RegisterTextField::kConfirmation, std::string(15, '*')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        RegisterTextField* field = addRegisterField(c.kind);
        EXPECT_EQ(c.kind, field->getKind());
        field->openIME();
        typeEach(forty);
        EXPECT_EQ(stored, field->getInputString());
        EXPECT_EQ(c.shown, field->getShownText());
        EXPECT_EQ(c.shown, std::string(field->getString()));
        // Deleting shortens the mask with the stored text.
        deleteBack(30);
        EXPECT_EQ(stored.substr(0, 4), field->getInputString());
        EXPECT_EQ(c.kind == RegisterTextField::kAccount ? stored.substr(0, 4) : std::string(4, '*'), field->getShownText());
        field->closeIME();
        field->removeFromParent();
    }
}

TEST_F(TextFieldTest, DeletingEverythingShowsEachPlaceholder) {
    struct Case {
        const char* name;
        CCTextFieldTTF* field;
        const char* placeholder;
    };
    CursorTextField* plain = addLoginField(true, "输入用户名");
    CursorTextField* masked = addLoginField(false, "输入密码");
    RegisterTextField* reg = addRegisterField(RegisterTextField::kPassword);
    // After deleting to empty, the masked login field and the registration field show a
    // placeholder other than the one passed to create, so each case lists the placeholder it
    // expects.
    const Case cases[] = {
        {"plain login field", plain, "输入用户名"},
        {"password login field", masked, "请输入密码"},
        {"registration field", reg, "输入用户名"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.field->attachWithIME();
        // Two one-byte letters and one 3-byte character make three characters, so five deletes go
        // past empty.
        type("ab");
        type("汉");
        deleteBack(5);  // more deletes than characters do nothing more
        EXPECT_STREQ("", c.field->getString());
        EXPECT_STREQ(c.placeholder, c.field->getPlaceHolder());
        c.field->detachWithIME();
    }
    EXPECT_STREQ("", plain->getInputText());
    EXPECT_STREQ("", masked->getInputText());
    EXPECT_EQ("", reg->getInputString());
}

TEST_F(TextFieldTest, DeleteRemovesWholeCharactersFromStoredTextAndMask) {
    CursorTextField* plain = addLoginField(true);
    plain->openIME();
    type("a汉字");
    deleteBack();
    EXPECT_STREQ("a汉", plain->getInputText());
    EXPECT_EQ("a汉", plain->getShownText());
    plain->closeIME();

    CursorTextField* masked = addLoginField(false);
    masked->openIME();
    type("p");
    type("汉");
    // The mask has one asterisk per stored byte, so "p" plus a 3-byte character gives four. One
    // delete removes the whole character and its three asterisks.
    EXPECT_EQ("****", masked->getShownText());
    deleteBack();
    EXPECT_STREQ("p", masked->getInputText());
    EXPECT_EQ("*", masked->getShownText());
    masked->closeIME();
}

TEST_F(TextFieldTest, LongTextDeleteKeepsTheWindowFull) {
    CursorTextField* masked = addLoginField(false);
    masked->openIME();
    typeEach(letters(25));
    deleteBack(2);
    EXPECT_EQ(joined(letters(25), 23), masked->getInputText());
    // 23 bytes remain after two deletes, which is still at least 18, so the mask stays full.
    EXPECT_EQ(std::string(18, '*'), masked->getShownText());

    CursorTextField* plain = addLoginField(true);
    plain->openIME();
    typeEach(letters(20));
    deleteBack();
    // 19 letters remain after one delete, so the shown window is the last 15, starting at the
    // fifth letter.
    EXPECT_EQ(joined(letters(20), 19).substr(4), plain->getShownText());
}

TEST_F(TextFieldTest, KeyboardLiftsAndLowersTheParentOnce) {
    struct Case {
        const char* name;
        bool login;
        float lift;
    };
    const Case cases[] = {{"login field", true, 360.0f}, {"registration field", false, 280.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The non-zero X offset shows that the lift changes only Y.
        parent->setPosition(ccp(12.0f, 0.0f));
        CursorTextField* login = c.login ? addLoginField(true) : nullptr;
        RegisterTextField* reg = c.login ? nullptr : addRegisterField(RegisterTextField::kAccount);
        CCTextFieldTTF* field = login ? (CCTextFieldTTF*)login : (CCTextFieldTTF*)reg;
        CCSprite* cursor = login ? login->getCursor() : reg->getCursor();
        auto open = [&] { login ? login->openIME() : reg->openIME(); };

        EXPECT_FALSE(cursor->isVisible());
        open();
        EXPECT_FLOAT_EQ(c.lift, parent->getPositionY());
        EXPECT_FLOAT_EQ(12.0f, parent->getPositionX());
        EXPECT_TRUE(cursor->isVisible());
        EXPECT_TRUE(CCIMEDispatcher::sharedDispatcher()->getAttachedDelegate() == field);
        open();  // already raised: no second lift
        EXPECT_FLOAT_EQ(c.lift, parent->getPositionY());

        type("xy");
        type("\n");  // Return closes the field and lowers the parent
        EXPECT_FLOAT_EQ(0.0f, parent->getPositionY());
        EXPECT_FALSE(cursor->isVisible());
        EXPECT_FALSE(CCIMEDispatcher::sharedDispatcher()->isKeyboardOpen());
        // Closing the field also moves the cursor back to x 0.
        EXPECT_FLOAT_EQ(0.0f, cursor->getPositionX());
        field->removeFromParent();
    }
}

TEST_F(TextFieldTest, SetInputTextRebuildsMaskAndShownText) {
    CursorTextField* masked = addLoginField(false);
    masked->openIME();
    type("abc");
    // Setting the text replaces what was typed, and later deletes and typing continue from the new
    // text.
    masked->setInputText("secretpassword12345678");  // 22 bytes
    EXPECT_STREQ("secretpassword12345678", masked->getInputText());
    EXPECT_EQ(std::string(18, '*'), masked->getShownText());
    EXPECT_EQ(std::string(18, '*'), std::string(masked->getString()));
    deleteBack();
    EXPECT_STREQ("secretpassword1234567", masked->getInputText());
    EXPECT_EQ(std::string(18, '*'), masked->getShownText());
    type("Z");
    EXPECT_STREQ("secretpassword1234567Z", masked->getInputText());

    CursorTextField* plain = addLoginField(true);
    plain->setInputText("13712345678@example.com");
    // 23 bytes show their last 15, starting at byte 8. Setting empty text clears the window and
    // brings the placeholder back.
    EXPECT_EQ(std::string("13712345678@example.com").substr(8), plain->getShownText());
    plain->setInputText("");
    EXPECT_EQ("", plain->getShownText());
    EXPECT_STREQ("输入用户名", plain->getPlaceHolder());
}

TEST(Utf8TextTest, WindowsNeverSplitACharacter) {
    struct Case {
        std::string text;
        size_t bytes;
        std::string tail;
        std::string head;
    };
    // tail keeps the longest suffix of at most the given bytes that starts on a character, and
    // head keeps the longest such prefix. "a汉字" is 7 bytes. tail 4 would start inside 汉, so it
    // gives only 字, while head 4, 5 and 6 all give "a汉".
    const Case cases[] = {
        {"abcdef", 4, "cdef", "abcd"},
        {"abc", 10, "abc", "abc"},
        {"", 3, "", ""},
        {"a汉字", 4, "字", "a汉"},
        {"a汉字", 5, "字", "a汉"},
        {"a汉字", 6, "汉字", "a汉"},
        {"汉字", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.bytes));
        EXPECT_EQ(c.tail, Utf8Text::tail(c.text, c.bytes));
        EXPECT_EQ(c.head, Utf8Text::head(c.text, c.bytes));
    }
    // lastCharLength gives the byte length of the final character, and 0 for an empty string.
    EXPECT_EQ(3u, Utf8Text::lastCharLength("a汉"));
    EXPECT_EQ(1u, Utf8Text::lastCharLength("汉a"));
    EXPECT_EQ(0u, Utf8Text::lastCharLength(""));
}

} // namespace
