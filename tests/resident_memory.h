#pragma once
// This process's resident memory, as the kernel counts it: the figure is
// the same on a loaded machine as on an idle one.
#include <fstream>
#include <string>

// Kilobytes of a field of /proc/self/status: "VmRSS" now, "VmHWM" the peak.
inline long resident_kb(const char* field)
{
    std::ifstream status("/proc/self/status");
    const std::string label = std::string(field) + ":";
    for (std::string word; status >> word;)
        if (word == label) {
            long kb = -1;
            status >> kb;
            return kb;
        }
    return -1;
}

// The peak of the resident memory taken from now on, over what the process
// holds now.
class Resident_Peak {
public:
    // The kernel starts the peak again at the current size; where it does
    // not allow that, the peak since the process began counts.
    Resident_Peak()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        start_kb_ = resident_kb("VmRSS");
    }
    // Megabytes of the peak above the memory held at the start.
    double growth_mb() const { return double(resident_kb("VmHWM") - start_kb_) / 1024; }
    // Megabytes of the peak.
    static double peak_mb() { return double(resident_kb("VmHWM")) / 1024; }

private:
    long start_kb_ = 0;
};
