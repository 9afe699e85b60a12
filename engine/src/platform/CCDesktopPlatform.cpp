/*
 * Runs the desktop main loop on SDL. ccParseDesktopArgs fills the options from the command line,
 * and ccInstallDesktopPlatform stores them and registers desktopLoop as the application's platform
 * loop. The loop opens the window and renderer, then on each pass syncs text input, turns SDL
 * events into text, touch, resize and lifecycle calls, runs one director frame and sleeps to the
 * animation interval. The options can stop after a set number of frames, take a screenshot on the
 * last one, or step with a fixed frame time.
 */
#include "CCDesktopPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "CCApplication.h"
#include "CCCommon.h"
#include "CCDesktopLifecycle.h"
#include "CCDirector.h"
#include "CCEGLView.h"
#include "CCIMEDispatcher.h"
#include "CCLabelTTF.h"
#include "CCRenderer.h"
#include "CCTouch.h"
#include "SimpleAudioEngine.h"

NS_CC_BEGIN

namespace {
DesktopOptions s_options;

// Mouse -> one touch. The touch object lives from button down to button up.
class MouseTouch {
public:
    ~MouseTouch() { CC_SAFE_RELEASE_NULL(m_touch); }
    void began(int x, int y) {
        // A press while a touch is open ends the old one first, so the dispatcher never sees two
        // begins without an end.
        if (m_touch) ended(x, y);
        m_touch = new CCTouch();
        set(x, y);
        CCDirector::sharedDirector()->getTouchDispatcher()->touchesBegan(m_touch);
    }
    void moved(int x, int y) {
        if (!m_touch) return;
        set(x, y);
        CCDirector::sharedDirector()->getTouchDispatcher()->touchesMoved(m_touch);
    }
    void ended(int x, int y) {
        if (!m_touch) return;
        set(x, y);
        // m_touch is cleared before dispatch, so a call back into this object during touchesEnded
        // finds no open touch; the reference is released afterwards.
        CCTouch* t = m_touch;
        m_touch = NULL;
        CCDirector::sharedDirector()->getTouchDispatcher()->touchesEnded(t);
        t->release();
    }
    void cancel() {
        if (!m_touch) return;
        CCTouch* t = m_touch;
        m_touch = NULL;
        CCDirector::sharedDirector()->getTouchDispatcher()->touchesCancelled(t);
        t->release();
    }

private:
    void set(int x, int y) {
        CCPoint view((float)x, (float)y);
        // The touch id is always 0; it carries the design-space point and the raw window point.
        m_touch->setTouchInfo(0, CCEGLView::sharedOpenGLView()->viewToDesign(view), view);
    }
    CCTouch* m_touch = NULL;
};

// Height starts at 768, capped to 85% of the usable display height and by 90% of its width through
// the aspect, with a minimum of 240. For example, design 960x640 (aspect 1.5) on a usable
// 1920x1040 gives maxH 884, so h is 768 and w is 1152.
void defaultWindowSize(int* w, int* h) {
    CCSize design = CCEGLView::sharedOpenGLView()->getDesignResolutionSize();
    float aspect = (design.width > 0 && design.height > 0) ? design.width / design.height : 1.5f;
    *h = 768;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // Leave room for the title bar and panels.
        int maxH = (int)(usable.h * 0.85f), maxW = (int)(usable.w * 0.9f);
        *h = std::min(*h, maxH);
        if (*h * aspect > maxW) *h = (int)(maxW / aspect);
    }
    *h = std::max(*h, 240);
    *w = (int)(*h * aspect + 0.5f);
}

// Returns 1 when video, the window or the renderer cannot start, and 0 after a normal exit.
int desktopLoop(CCApplication* app) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        CCLog("Cannot start the video system: %s", SDL_GetError());
        return 1;
    }
    CCLabelTTF::checkDefaultFont();
    int w = s_options.width, h = s_options.height;
    // If either dimension is unset, both are computed.
    if (w <= 0 || h <= 0) defaultWindowSize(&w, &h);
    SDL_Window* window = SDL_CreateWindow(s_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        CCLog("Cannot open the window: %s", SDL_GetError());
        return 1;
    }
    CCEGLView* view = CCEGLView::sharedOpenGLView();
    view->setHeadless(false);
    view->setFrameSize((float)w, (float)h);
    // Frames back to back must not wait for the display's refresh either.
    if (s_options.fixedFrameTime > 0) SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    if (!CCRenderer::initWithWindow(window)) {
        SDL_DestroyWindow(window);
        return 1;
    }
    CCDirector* director = CCDirector::sharedDirector();
    MouseTouch mouse;
    bool running = true;
    CCDesktopLifecycle* lifecycle = CCDesktopLifecycle::sharedLifecycle();
    // Resets the state so a second run starts active.
    lifecycle->reset();
    int frame = 0;
    Uint64 freq = SDL_GetPerformanceFrequency();
    while (running) {
        Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        // The keyboard follows the text field that is attached, if any.
        bool wantText = CCIMEDispatcher::sharedDispatcher()->isKeyboardOpen();
        // Text input is switched only when its state differs from what is wanted.
        if (wantText != (SDL_IsTextInputActive() == SDL_TRUE)) {
            if (wantText) {
                SDL_StartTextInput();
            } else {
                SDL_StopTextInput();
            }
        }
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: running = false; break;
                case SDL_TEXTINPUT:
                    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(e.text.text, (int)strlen(e.text.text));
                    break;
                case SDL_KEYDOWN:
                    // Backspace and Enter arrive as key events, not text input; Enter is passed on
                    // as "\n".
                    if (e.key.keysym.sym == SDLK_BACKSPACE) {
                        CCIMEDispatcher::sharedDispatcher()->dispatchDeleteBackward();
                    } else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) {
                        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText("\n", 1);
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (e.button.button == SDL_BUTTON_LEFT) mouse.began(e.button.x, e.button.y);
                    break;
                case SDL_MOUSEMOTION:
                    // Motion counts only while the left button is held.
                    if (e.motion.state & SDL_BUTTON_LMASK) mouse.moved(e.motion.x, e.motion.y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) mouse.ended(e.button.x, e.button.y);
                    break;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED: {
                            int nw = 0, nh = 0;
                            SDL_GetWindowSize(window, &nw, &nh);
                            view->setFrameSize((float)nw, (float)nh);
                            if (CCRenderer::current()) CCRenderer::current()->updateViewport();
                            break;
                        }
                        case SDL_WINDOWEVENT_FOCUS_LOST:
                            // Cancels an open touch whose button-up may never reach the window.
                            mouse.cancel();
                            lifecycle->focusLost();
                            break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: lifecycle->focusGained(); break;
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN:
                            mouse.cancel();
                            lifecycle->minimised();
                            break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_MAXIMIZED:
                        case SDL_WINDOWEVENT_SHOWN:
                        case SDL_WINDOWEVENT_EXPOSED: lifecycle->restored(); break;
                        default: break;
                    }
                    break;
                default: break;
            }
        }
        if (!running) break;
        ++frame;
        // Frame numbers start at 1; a false result from beforeFrame ends the loop before that
        // frame runs.
        if (s_options.beforeFrame && !s_options.beforeFrame(frame)) break;
        bool last = s_options.frames > 0 && frame >= s_options.frames;
        // The screenshot is requested before the last frame is drawn.
        if (last && !s_options.screenshotPath.empty() && CCRenderer::current()) {
            CCRenderer::current()->requestScreenshot(s_options.screenshotPath);
        }
        // A fixed frame time runs the frame at once; while the animation is stopped (in the
        // background) the loop keeps its pace and runs no frame, as usual.
        bool fixedStep = s_options.fixedFrameTime > 0 && director->isAnimating();
        if (fixedStep) {
            director->stepFrame(s_options.fixedFrameTime);
        } else {
            director->mainLoop();
        }
        if (last) break;
        // Fixed steps skip the pacing, so frames run back to back.
        if (fixedStep) continue;
        // Pace to the animation interval (vsync may already have waited).
        double interval = director->getAnimationInterval();
        double spent = (double)(SDL_GetPerformanceCounter() - start) / (double)freq;
        // SDL_Delay truncates to milliseconds. For example, an interval of 1/60 s with 4 ms spent
        // gives a 12 ms delay.
        if (spent < interval) SDL_Delay((Uint32)((interval - spent) * 1000.0));
    }
    mouse.cancel();
    director->end();
    CocosDenshion::SimpleAudioEngine::end();
    CCRenderer::shutdown();
    // NULL restores the hint's default.
    if (s_options.fixedFrameTime > 0) SDL_SetHint(SDL_HINT_RENDER_VSYNC, NULL);
    CCLabelTTF::purgeFonts();
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
}  // namespace

// Unknown arguments are ignored; a malformed option returns false. --screenshot sets 60 frames
// only if none are set yet, so a --frames given before or after it still decides the count.
bool ccParseDesktopArgs(int argc, char** argv, DesktopOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        bool hasValue = i + 1 < argc;
        if (std::strcmp(a, "--screenshot") == 0) {
            if (!hasValue) {
                CCLog("--screenshot needs a file name");
                return false;
            }
            options.screenshotPath = argv[++i];
            if (options.frames <= 0) options.frames = 60;
        } else if (std::strcmp(a, "--frames") == 0) {
            // atoi turns a non-numeric value into 0, which is rejected.
            int n = hasValue ? std::atoi(argv[i + 1]) : 0;
            if (n <= 0) {
                CCLog("--frames needs a positive number");
                return false;
            }
            options.frames = n;
            ++i;
        } else if (std::strcmp(a, "--size") == 0) {
            int fw = 0, fh = 0;
            // Expects the form "800x600"; both parts must be positive.
            if (!hasValue || std::sscanf(argv[i + 1], "%dx%d", &fw, &fh) != 2 || fw <= 0 || fh <= 0) {
                CCLog("--size needs WIDTHxHEIGHT");
                return false;
            }
            options.width = fw;
            options.height = fh;
            ++i;
        }
    }
    return true;
}

void ccInstallDesktopPlatform(const DesktopOptions& options) {
    s_options = options;
    // Must run before the application starts its loop, since desktopLoop reads the stored options.
    CCApplication::setPlatformLoop(desktopLoop);
}

NS_CC_END
