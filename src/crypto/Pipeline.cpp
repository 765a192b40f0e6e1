/*
 * Runs a three-stage streaming job. The producer thread fills the input queue, and the calling
 * thread transforms each chunk into the output queue. The consumer thread drains that queue and
 * returns each buffer to the sink's spare pool for the producer. A stage that throws records the
 * first error and aborts both queues, and runPipeline rethrows that error once every thread is
 * joined.
 */
#include "Pipeline.h"

#include "BoundedQueue.h"

#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvel {

namespace {

// Chunks in flight per queue: enough to keep every stage busy while memory
// stays a few chunks whatever the size of the data.
constexpr std::size_t QueueDepth = 2;

// Keeps only the first exception any thread records. rethrowIfAny runs only after all threads are
// joined, so it reads without the lock.
class FirstError
{
public:
    void record(std::exception_ptr error)
    {
        std::lock_guard lock(m_mutex);
        if (!m_error) {
            m_error = error;
        }
    }
    void rethrowIfAny()
    {
        if (m_error) {
            std::rethrow_exception(m_error);
        }
    }

private:
    std::mutex m_mutex;
    std::exception_ptr m_error;
};

class QueueSink : public ChunkSink
{
public:
    explicit QueueSink(BoundedQueue<QByteArray>& queue)
        : m_queue(queue)
    {
    }
    bool push(QByteArray&& chunk) override { return m_queue.push(std::move(chunk)); }
    QByteArray spare() override
    {
        // spare() runs on the producer's thread and giveBack() on the consumer's, so the pool is
        // locked.
        std::lock_guard lock(m_mutex);
        if (m_spares.empty()) {
            return {};
        }
        QByteArray spare = std::move(m_spares.back());
        m_spares.pop_back();
        spare.resize(0);
        return spare;
    }
    void giveBack(QByteArray&& chunk)
    {
        std::lock_guard lock(m_mutex);
        // At most 2 * QueueDepth + 2 = 6 buffers are kept; any further one is dropped.
        if (m_spares.size() < 2 * QueueDepth + 2) {
            m_spares.push_back(std::move(chunk));
        }
    }

private:
    BoundedQueue<QByteArray>& m_queue;
    std::mutex m_mutex;
    std::vector<QByteArray> m_spares;
};

} // namespace

void runPipeline(const std::function<void(ChunkSink& sink)>& produce,
                 const std::function<void(QByteArray& chunk)>& transform,
                 const std::function<void(const QByteArray& chunk)>& consume)
{
    BoundedQueue<QByteArray> input(QueueDepth);
    BoundedQueue<QByteArray> output(QueueDepth);
    QueueSink sink(input);
    FirstError error;
    const auto stopAll = [&] {
        input.abort();
        output.abort();
    };

    std::thread producer([&] {
        try {
            produce(sink);
            // Closing the input is what lets the transform loop below end after the last chunk.
            input.close();
        } catch (...) {
            error.record(std::current_exception());
            stopAll();
        }
    });
    std::thread consumer;
    try {
        consumer = std::thread([&] {
            try {
                while (auto chunk = output.pop()) {
                    consume(*chunk);
                    sink.giveBack(std::move(*chunk));
                }
            } catch (...) {
                error.record(std::current_exception());
                stopAll();
            }
        });
    } catch (...) {
        // The second thread did not start (the system's limit of threads or memory): the first one is stopped and
        // waited for, and the caller learns why.
        stopAll();
        producer.join();
        throw;
    }

    try {
        while (auto chunk = input.pop()) {
            if (transform) {
                transform(*chunk);
            }
            // A false push means a failing stage aborted the output; the loop stops and the output
            // is then closed.
            if (!output.push(std::move(*chunk))) {
                break;
            }
        }
        output.close();
    } catch (...) {
        error.record(std::current_exception());
        stopAll();
    }
    // Every thread is joined before the locals it captures by reference go out of scope; only then
    // is the first error rethrown.
    producer.join();
    consumer.join();
    error.rethrowIfAny();
}

} // namespace quorvel
