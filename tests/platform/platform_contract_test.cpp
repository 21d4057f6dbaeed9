/*
 * Runs every case from contract::Cases() against the in-memory MemoryPlatform, including the cases
 * marked as differing under Wine. ModelElsewhere plays the other process by forwarding to helpers
 * on the same machine. Each test instance builds a fresh machine with the scratch folders, program
 * and exit-code hook that Scratch promises. It then turns every failure recorded in the Report
 * into a gtest failure.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/memory_platform.h"
#include "tests/platform/platform_contract.h"

namespace contract {

// Lets gtest print a parameter by its case name rather than as raw bytes.
void PrintTo(const Case& contract_case, std::ostream* out) {
    *out << contract_case.name;
}

}  // namespace contract

namespace {

class PlatformContract : public testing::TestWithParam<contract::Case> {};

class ModelElsewhere : public contract::Elsewhere {
public:
    explicit ModelElsewhere(platform::MemoryPlatform& machine) : machine_(machine) {}
    std::shared_ptr<void> OpenWithoutSharing(const std::wstring& path) override {
        // Share mode 0: the other process shares nothing.
        return machine_.OpenInAnotherProcess(path, 0);
    }
    std::shared_ptr<void> HoldSetupLock() override { return machine_.HoldSetupLockElsewhere(); }
    bool MakeJunction(const std::wstring& link, const std::wstring& target) override {
        return machine_.MakeJunction(link, target);
    }

private:
    platform::MemoryPlatform& machine_;
};

// The in-memory machine holds to every case, also those Wine cannot show.
TEST_P(PlatformContract, HoldsOnTheModel) {
    platform::MemoryPlatform machine;
    machine.AddFolder(L"C:\\Program Files\\Contract");
    machine.AddFolder(L"C:\\Users\\Tester\\Contract");
    machine.AddFile(L"C:\\Program Files\\Tools\\exit.exe");
    // The model's program ends with the number named in its parameters, as Scratch requires. stoul
    // throws if the parameters are not a number.
    machine.on_exit_code = [](const platform::LaunchRequest& request) {
        return static_cast<uint32_t>(std::stoul(request.parameters));
    };
    ModelElsewhere elsewhere(machine);
    contract::Scratch scratch{machine,
                              elsewhere,
                              L"C:\\Program Files\\Contract\\",
                              L"C:\\Users\\Tester\\Contract\\",
                              L"SOFTWARE\\TavrixContract",
                              L"C:\\Program Files\\Tools\\exit.exe"};
    contract::Report report;
    GetParam().run(scratch, report);
    for (const std::string& failure : report.failures())
        ADD_FAILURE() << failure;
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformContract, testing::ValuesIn(contract::Cases()),
                         [](const testing::TestParamInfo<contract::Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
