#pragma once

#include "EditorFixture.h"
#include "MouseInput.h"

#include "ui/views/pages/ModPage.h"

#include <algorithm>
#include <vector>

using Points = std::vector<TonvaleProcessor::LfoPoint>;

/** The same points, bit for bit, in the same order. */
inline bool samePoints (const Points& a, const Points& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const auto& p, const auto& q)
    {
        return p.x == q.x && p.y == q.y && p.curve == q.curve;
    });
}

/** The editor on the desktop with its Mod page shown, so a real mouse reaches the page. */
class ModPageFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        openEditorOnDesktop();
        auto* modTab = dynamic_cast<juce::Button*> (mainView().getChildComponent (2));
        ASSERT_NE (modTab, nullptr);
        ASSERT_EQ (modTab->getButtonText(), "Mod");
        modTab->triggerClick();
        dispatchPendingMessages();
        page = &mainView().getModPage();
        ASSERT_TRUE (page->isShowing());
    }

    /** A point in component's own coordinates as the window sees it. */
    juce::Point<float> inWindow (juce::Component& component, juce::Point<float> local) const
    {
        return editor->getLocalPoint (&component, local);
    }

    float raw (const juce::String& id) const { return processor->apvts.getRawParameterValue (id)->load(); }

    ui::ModPage* page = nullptr;
};
