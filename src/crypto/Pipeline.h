#pragma once

#include <QByteArray>

#include <functional>

namespace quorvel {

// What the first stage of a pipeline hands its chunks to.
class ChunkSink
{
public:
    virtual ~ChunkSink() = default;
    // False when the pipeline stopped: the producer should return.
    virtual bool push(QByteArray&& chunk) = 0;
    // A buffer that went through the pipeline before (or an empty one):
    // reusing it spares the page faults of fresh memory on every chunk.
    virtual QByteArray spare() = 0;
};

// Runs the three stages of a streaming job on three threads joined by small
// queues, so that reading, the cipher and writing overlap:
//   produce(sink)    pushes every chunk, in order (a new thread);
//   transform(chunk) changes each chunk in place (the calling thread; may be
//                    empty, then chunks pass through);
//   consume(chunk)   takes each chunk in order (a new thread).
// The first error of any stage stops the others and is rethrown here.
void runPipeline(const std::function<void(ChunkSink& sink)>& produce,
                 const std::function<void(QByteArray& chunk)>& transform,
                 const std::function<void(const QByteArray& chunk)>& consume);

} // namespace quorvel
