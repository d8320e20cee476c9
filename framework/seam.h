// One place where a lower layer is handed an object from above it: the shell installs the module's
// objects at start-up and takes them away at free, tests install doubles. Every registry of the module
// offers these three verbs; none owns what it holds.
#pragma once

namespace Archi_frame {

template <typename Service> class seam {
public:
    constexpr seam() = default;
    seam(const seam&) = delete;
    seam& operator=(const seam&) = delete;

    // Replaces what was installed; null is the same as uninstall.
    void install(Service* service) noexcept { installed_ = service; }
    void uninstall() noexcept { installed_ = nullptr; }
    // Null while nothing is installed.
    Service* installed() const noexcept { return installed_; }

private:
    Service* installed_ = nullptr;
};

} // namespace Archi_frame
