// TZODAOConditionTarget: a relational-algebra operator as the placement of
// WHERE, ON and HAVING conditions sees it (TZODExpression::
// DistributeToJoins): its output columns, its inputs, whether it is an
// outer join, and the operator's AddCondition, which takes a placed part of
// a condition. The operator base class of the higher layer implements it;
// declared here so that expressions depend on nothing above them.
//
// Used by one thread at a time, like the operator tree.
#pragma once

#include "engine/sql/expressions/expression_bindings.h"

#include <memory>

namespace zod {

class TZODExpression;

class TZODAOConditionTarget : public TZODAOColumns {
public:
    // The first and second input; nullptr when there is none (a table scan
    // has neither, a pass-through operator only the first).
    virtual TZODAOConditionTarget* GetLeftInput() = 0;
    virtual TZODAOConditionTarget* GetRightInput() = 0;
    // Whether the operator is a LEFT, RIGHT or FULL outer join; conditions
    // are never pushed into the inputs of one.
    virtual bool IsOuterJoin() const = 0;
    // Takes `condition`: it becomes the operator's condition, or is
    // combined into it with AND. Raises the operator's errors.
    virtual void AddCondition(std::unique_ptr<TZODExpression> condition) = 0;

protected:
    ~TZODAOConditionTarget() = default;
};

} // namespace zod
