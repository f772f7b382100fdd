#include "numerics/parallel.h"

#include <condition_variable>
#include <cstdint>

namespace velkora::detail {

namespace {

// Threads started with the first pass and kept, each waiting for the next pass: starting a
// dozen threads for every pass cost about half a millisecond of each.
class KeptThreads {
  public:
    static KeptThreads& shared() {
        static KeptThreads threads;
        return threads;
    }

    bool run(std::size_t helpers, const std::function<void()>& work) {
        const std::unique_lock pass(passMutex_, std::try_to_lock);
        if (!pass.owns_lock() || threads_.empty()) return false;
        {
            const std::lock_guard lock(mutex_);
            work_ = &work;
            wanted_ = std::min(helpers, threads_.size());
            ++pass_;
        }
        wake_.notify_all();
        work();
        std::unique_lock lock(mutex_);
        wanted_ = 0;  // all is taken: a thread not started yet would find nothing left
        done_.wait(lock, [this] { return running_ == 0; });
        return true;
    }

    KeptThreads(const KeptThreads&) = delete;
    KeptThreads& operator=(const KeptThreads&) = delete;

  private:
    KeptThreads() {
        const std::size_t helpers = std::max(1U, std::thread::hardware_concurrency()) - 1;
        try {
            for (std::size_t t = 0; t < helpers; ++t) threads_.emplace_back([this] { serve(); });
        } catch (const std::system_error&) {
            // No more threads to be had: those started serve.
        }
    }

    ~KeptThreads() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Takes part in every pass that still wants a thread when this one wakes.
    void serve() {
        std::uint64_t served = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || (pass_ != served && wanted_ > 0); });
            if (stopping_) return;
            served = pass_;
            --wanted_;
            ++running_;
            const std::function<void()>& work = *work_;
            lock.unlock();
            work();
            lock.lock();
            if (--running_ == 0) done_.notify_all();
        }
    }

    std::mutex passMutex_;  // held by the pass the threads work for
    std::mutex mutex_;      // guards the members below
    std::condition_variable wake_, done_;
    const std::function<void()>* work_ = nullptr;
    std::uint64_t pass_ = 0;
    std::size_t wanted_ = 0;   // threads the pass can still take
    std::size_t running_ = 0;  // threads working for the pass
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

bool runOnKeptThreads(std::size_t helpers, const std::function<void()>& work) {
    return KeptThreads::shared().run(helpers, work);
}

}  // namespace velkora::detail
