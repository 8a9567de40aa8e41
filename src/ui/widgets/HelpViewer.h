#pragma once

#include "ui/widgets/Help.h"

namespace talvane {

class Prompts;

// There is no help file viewer on this platform: asking for a topic says so in a short message.
class HelpViewer final : public Help
{
public:
    explicit HelpViewer(Prompts &prompts) : m_prompts(prompts) {}
    void showTopic(int topic) override;

private:
    Prompts &m_prompts;
};

} // namespace talvane
