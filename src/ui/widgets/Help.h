#pragma once

namespace talvane {

// F1 and every help button end here with the topic number of their window.
class Help
{
public:
    virtual ~Help() = default;
    virtual void showTopic(int topic) = 0;
};

} // namespace talvane
