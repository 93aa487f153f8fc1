#include "standalone/span_collector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/reader.h>

#include <atomic>
#include <memory>

#include "standalone/span_line.h"
#include "tests/support/free_port.h"
#include "tests/support/http_server.h"
#include "tests/support/sample_span.h"
#include "tests/support/wait_for.h"

using qv_standalone::SpanCollector;
using qv_standalone::SpanCollectorOptions;
using qv_test::HttpServer;
using qv_test::WaitFor;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using namespace std::chrono_literals;

namespace {

using Clock = SpanCollector::Clock;

std::string Line(int number) {
    std::string trace = "1000000000000000" + std::to_string(number);
    std::string line;
    qv_standalone::AppendCompact(qv_test::SampleSpan(trace.substr(trace.size() - 16)), line);
    return line;
}

std::vector<std::string> Lines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back(Line(i));
    }
    return lines;
}

Json::Value Parsed(const std::string& text) {
    Json::Value value;
    const std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &value, nullptr));
    return value;
}

class SpanCollectorTest : public testing::Test {
  protected:
    SpanCollectorTest() {
        options.url = server.Url("/api/v2/spans");
        options.first_pause = 1ms;
        options.longest_pause = 4ms;
        options.gather = 1ms;
    }

    void TearDown() override { collector.reset(); }  // it tells to the very end

    void Start() {
        collector = std::make_unique<SpanCollector>(
            options,
            [this](const std::string& sentence) {
                const std::lock_guard<std::mutex> guard(m_lock);
                m_told.push_back(sentence);
            },
            [this] { return Clock::time_point(Clock::duration(now.load())); });
        collector->Start();
    }
    void Send(int count) { collector->HandOver(Lines(count)); }

    std::vector<std::string> Told() {
        const std::lock_guard<std::mutex> guard(m_lock);
        return m_told;
    }
    int ToldAsDropped() {
        int spans = 0;
        for (const std::string& sentence : Told()) {
            spans += sentence.find(" spans were not brought") == std::string::npos ? 0 : std::stoi(sentence);
        }
        return spans;
    }
    bool WaitForRequests(std::size_t count) {
        return WaitFor([&] { return server.Requests().size() >= count; });
    }

    HttpServer server;
    SpanCollectorOptions options;
    std::atomic<Clock::rep> now{Clock::duration(1h).count()};
    std::unique_ptr<SpanCollector> collector;

  private:
    std::mutex m_lock;
    std::vector<std::string> m_told;
};

TEST_F(SpanCollectorTest, PostsSpansAsAnArrayOfZipkin) {
    Start();
    collector->HandOver({Line(1), Line(2)});
    ASSERT_TRUE(WaitForRequests(1));
    const qv_test::HttpRequest request = server.Requests()[0];
    EXPECT_THAT(request.head, AllOf(HasSubstr("POST /api/v2/spans HTTP/1.1"),
                                    HasSubstr("Content-Type: application/json"), Not(HasSubstr("Expect"))));
    const Json::Value body = Parsed(request.body);
    ASSERT_EQ(body.size(), 2U);
    EXPECT_EQ(body[0]["traceId"].asString(), "0000000000000001");
    EXPECT_EQ(body[1]["traceId"].asString(), "0000000000000002");
    EXPECT_EQ(body[0]["kind"].asString(), "SERVER");
    EXPECT_TRUE(Told().empty());
}

TEST_F(SpanCollectorTest, ACrowdComesInBatchesOverOneConnection) {
    options.batch = 10;
    Start();
    Send(35);
    ASSERT_TRUE(WaitForRequests(4));
    std::size_t spans = 0;
    for (const auto& request : server.Requests()) {
        const std::size_t size = Parsed(request.body).size();
        EXPECT_LE(size, 10U);
        spans += size;
    }
    EXPECT_EQ(spans, 35U);
}

TEST_F(SpanCollectorTest, AFailedBatchIsTriedAgain) {
    server.AnswerNext({500, HttpServer::kHangUp, 429});
    Start();
    Send(1);
    ASSERT_TRUE(WaitForRequests(4));
    EXPECT_EQ(server.Requests()[3].body, server.Requests()[0].body);
    ASSERT_TRUE(WaitFor([&] { return Told().size() == 2; }));
    EXPECT_THAT(Told()[0], AllOf(HasSubstr(server.Url("/api/v2/spans")), HasSubstr("it answers 500")));
    EXPECT_THAT(Told()[1], HasSubstr("takes spans again"));
}

TEST_F(SpanCollectorTest, ABatchThatFailsInAllItsTriesIsDroppedAndTold) {
    options.tries = 3;
    server.AnswerNext({500, 503, 500});
    Start();
    Send(7);
    ASSERT_TRUE(WaitFor([&] { return Told().size() == 2; }));
    EXPECT_THAT(Told()[1], HasSubstr("7 spans were not brought to the collector"));
    EXPECT_EQ(server.Requests().size(), 3U);
    Send(1);
    ASSERT_TRUE(WaitForRequests(4));
    EXPECT_EQ(Parsed(server.Requests()[3].body).size(), 1U);
}

TEST_F(SpanCollectorTest, WhatTheCollectorRefusesIsNotTriedAgain) {
    server.AnswerNext({400});
    Start();
    Send(1);
    ASSERT_TRUE(WaitFor([&] { return Told().size() == 2; }));
    EXPECT_THAT(Told()[0], HasSubstr("it answers 400"));
    EXPECT_EQ(server.Requests().size(), 1U);
}

TEST_F(SpanCollectorTest, RedirectsAreNotFollowed) {
    server.AnswerNext({302});
    Start();
    Send(1);
    ASSERT_TRUE(WaitFor([&] { return Told().size() == 2; }));
    EXPECT_THAT(Told()[0], HasSubstr("it answers 302"));
}

TEST_F(SpanCollectorTest, NobodyThereIsToldOnceAMinute) {
    options.url = "http://127.0.0.1:" + std::to_string(qv_test::FreePort()) + "/";
    options.tries = 2;
    Start();
    Send(1);
    ASSERT_TRUE(WaitFor([&] { return Told().size() == 2; }));
    EXPECT_THAT(Told()[0], AllOf(HasSubstr("takes no spans"), HasSubstr("connect")));
    EXPECT_THAT(Told()[1], HasSubstr("1 spans were not brought"));
    Send(2);
    collector->Close(Clock::now() + 10s);
    EXPECT_TRUE(collector->WaitForEnd(Clock::now() + 10s));
    EXPECT_EQ(Told().size(), 3U) << "the rest is told at the end";
    EXPECT_THAT(Told()[2], HasSubstr("2 spans were not brought"));
}

TEST_F(SpanCollectorTest, ACollectorThatComesAndGoesIsToldOnceAMinute) {
    server.AnswerNext({500, 202, 500, 202, 500, 202});
    Start();
    for (std::size_t round = 1; round <= 2; ++round) {
        Send(1);
        ASSERT_TRUE(WaitForRequests(2 * round));
    }
    ASSERT_TRUE(WaitFor([&] { return Told().size() == 2; }));
    now += Clock::duration(1min).count();
    Send(1);
    ASSERT_TRUE(WaitForRequests(6));
    EXPECT_TRUE(WaitFor([&] { return Told().size() == 4; }));
}

TEST_F(SpanCollectorTest, SilenceEndsATry) {
    options.timeout = 20ms;
    options.tries = 2;
    server.AnswerAlways(HttpServer::kSilence);
    Start();
    Send(1);
    ASSERT_TRUE(WaitFor([&] { return Told().size() == 2; }));
    EXPECT_THAT(Told()[0], HasSubstr("no answer in time"));
    EXPECT_EQ(server.Requests().size(), 2U);
}

TEST_F(SpanCollectorTest, SilenceKeepsOnlySoManySpansWaiting) {
    options.queue = 10;
    server.AnswerAlways(HttpServer::kSilence);
    Start();
    Send(1);
    ASSERT_TRUE(WaitForRequests(1));
    const auto begin = Clock::now();
    Send(25);
    EXPECT_LT(Clock::now() - begin, 1s) << "whoever hands spans over doesn't wait";
    collector->Close(Clock::now());
    EXPECT_TRUE(collector->WaitForEnd(Clock::now() + 5s));
    EXPECT_EQ(ToldAsDropped(), 26);
}

TEST_F(SpanCollectorTest, WhatWaitsIsStillSentAtTheEnd) {
    options.gather = 1h;
    options.batch = 4;
    Start();
    Send(10);
    collector->Close(Clock::now() + 10s);
    EXPECT_TRUE(collector->WaitForEnd(Clock::now() + 10s));
    EXPECT_EQ(server.Requests().size(), 3U);
    EXPECT_TRUE(Told().empty());
}

TEST_F(SpanCollectorTest, TheEndIsBoundedWhateverTheCollectorDoes) {
    for (const int behaviour : {HttpServer::kSilence, HttpServer::kHangUp, 500}) {
        server.AnswerAlways(behaviour);
        options.first_pause = 1h;
        options.longest_pause = 1h;
        const std::size_t before = server.Requests().size();
        Start();
        Send(300);
        ASSERT_TRUE(WaitForRequests(before + 1));
        const auto begin = Clock::now();
        collector->Close(begin + 200ms);
        EXPECT_TRUE(collector->WaitForEnd(begin + 1s)) << behaviour;
        collector.reset();
    }
}

TEST_F(SpanCollectorTest, SpansThatAreNoneAreCounted) {
    Start();
    collector->HandOver({"{not JSON", "[]", "{\"traceId\":5}", "{}", Line(1)});
    ASSERT_TRUE(WaitForRequests(1));
    EXPECT_TRUE(WaitFor([&] { return !Told().empty(); }));
    collector->Close(Clock::now() + 10s);
    EXPECT_TRUE(collector->WaitForEnd(Clock::now() + 10s));
    std::size_t spans = 0;
    for (const auto& request : server.Requests()) {
        spans += Parsed(request.body).size();
    }
    EXPECT_EQ(spans, 1U);
}

TEST_F(SpanCollectorTest, AUrlThatCannotBeUsedIsRefused) {
    for (const char* const url :
         {"", "ftp://host/x", "file:///etc/passwd", "http://", "::", "localhost:9411"}) {
        options.url = url;
        EXPECT_THROW(Start(), std::runtime_error) << url;
    }
}

TEST_F(SpanCollectorTest, NoSecretOfTheUrlIsTold) {
    options.url = "http://anna:secret@127.0.0.1:" + std::to_string(server.port()) + "/in?token=hidden#part";
    server.AnswerAlways(400);
    Start();
    Send(1);
    ASSERT_TRUE(WaitFor([&] { return Told().size() == 2; }));
    for (const std::string& sentence : Told()) {
        EXPECT_THAT(sentence, AllOf(HasSubstr(server.Url("/in")), Not(HasSubstr("secret")),
                                    Not(HasSubstr("anna")), Not(HasSubstr("hidden"))));
    }
    EXPECT_THAT(server.Requests()[0].head, HasSubstr("Authorization: Basic"));
}

}  // namespace
