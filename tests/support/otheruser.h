#pragma once
// The test process acts as another user while the object lives: its real and effective user and
// group become the given ones and its groups the given list, so that the system decides what it
// may do as it would for that user. The saved ids stay root's, which lets the object put everything
// back. Only a process run as root on Linux can do this; elsewhere available() is false and the
// test skips.

#include <QtGlobal>

#include <algorithm>
#include <vector>

#ifdef Q_OS_LINUX
#include <grp.h>
#include <unistd.h>
#endif

namespace testsupport {

class AsOtherUser {
public:
    AsOtherUser(unsigned uid, unsigned gid, const std::vector<unsigned> &groups)
    {
#ifdef Q_OS_LINUX
        if (::geteuid() != 0)
            return;
        const int count = ::getgroups(0, nullptr);
        m_groups.resize(size_t(std::max(count, 0)));
        if (count < 0 || ::getgroups(count, m_groups.data()) != count)
            return;
        const std::vector<gid_t> wanted(groups.begin(), groups.end());
        if (::setgroups(wanted.size(), wanted.data()) != 0)
            return;
        if (::setresgid(gid, gid, 0) != 0) {
            (void)::setgroups(m_groups.size(), m_groups.data());
            return;
        }
        if (::setresuid(uid, uid, 0) != 0) {
            (void)::setresgid(0, 0, 0);
            (void)::setgroups(m_groups.size(), m_groups.data());
            return;
        }
        m_active = true;
#else
        Q_UNUSED(uid);
        Q_UNUSED(gid);
        Q_UNUSED(groups);
#endif
    }
    ~AsOtherUser()
    {
#ifdef Q_OS_LINUX
        // Root again first: only root may set the groups.
        if (m_active && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0
                         || ::setgroups(m_groups.size(), m_groups.data()) != 0))
            qFatal("the test process could not become root again");
#endif
    }
    AsOtherUser(const AsOtherUser &) = delete;
    AsOtherUser &operator=(const AsOtherUser &) = delete;

    bool available() const { return m_active; }

private:
    bool m_active = false;
#ifdef Q_OS_LINUX
    std::vector<gid_t> m_groups;
#endif
};

} // namespace testsupport
